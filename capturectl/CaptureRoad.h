#pragma once
// One capture at a time. A capture request, a scan, a webcam snapshot and a run of the
// new-image pipeline each count themselves on the main form for as long as they last, boxes
// and dialogs included: those hand the GUI thread to a nested event loop, where a hotkey, the
// tray, the quick-capture bar, the auto-capture timer or a second start would otherwise start
// another capture inside the waiting one (TMainForm::IsCaptureUnderWay refuses it).

class CaptureRoadScope {
public:
    explicit CaptureRoadScope(int& depth) : depth_(depth) { ++depth_; }
    ~CaptureRoadScope() { --depth_; }
    CaptureRoadScope(const CaptureRoadScope&) = delete;
    CaptureRoadScope& operator=(const CaptureRoadScope&) = delete;

private:
    int& depth_;
};
