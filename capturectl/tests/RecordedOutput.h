#pragma once
// Sounds and message boxes of the program recorded instead of played and shown (every box
// answers 1) while one lives; the previous handlers come back when it goes.

#include "platform/system/WavPlayer.h"
#include "platform/ui/Dialogs.h"

#include <vector>

class RecordedOutput {
public:
    RecordedOutput() {
        previousSound_ = SetSoundDataPlayer([this](const TSoundData& d) {
            played.push_back(d);
            return true;
        });
        previousBox_ = SetMessageBoxHandler([this](const TMessageBoxRequest& r) {
            boxes.push_back(r);
            return 1;
        });
    }
    ~RecordedOutput() {
        SetMessageBoxHandler(previousBox_);
        SetSoundDataPlayer(previousSound_);
    }
    RecordedOutput(const RecordedOutput&) = delete;
    RecordedOutput& operator=(const RecordedOutput&) = delete;

    std::vector<TSoundData> played;
    std::vector<TMessageBoxRequest> boxes;

private:
    TSoundDataPlayer previousSound_;
    TMessageBoxHandler previousBox_;
};
