#include "platform/ui/Dialogs.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Session.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <utility>

using namespace ui_detail;

namespace {

TMessageBoxHandler& Handler() {
    static TMessageBoxHandler handler;
    return handler;
}

std::atomic<int> g_beeps{0};

struct ButtonInfo {
    TMsgDlgBtn Button;
    int Result;
    const char* Caption;
};

const ButtonInfo kDlgButtons[] = {
    {mbYes, mrYes, "&Yes"},         {mbNo, mrNo, "&No"},           {mbOK, mrOk, "OK"},
    {mbCancel, mrCancel, "Cancel"}, {mbAbort, mrAbort, "&Abort"},  {mbRetry, mrRetry, "&Retry"},
    {mbIgnore, mrIgnore, "&Ignore"}, {mbAll, mrAll, "&All"},       {mbNoToAll, mrNoToAll, "N&o to All"},
    {mbYesToAll, mrYesToAll, "Yes to &All"}, {mbHelp, mrNone, "&Help"}, {mbClose, mrClose, "&Close"},
};

const char* CaptionOfResult(int result) {
    switch (result) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "&Abort";
        case IDRETRY: return "&Retry";
        case IDIGNORE: return "&Ignore";
        case IDYES: return "&Yes";
        case IDNO: return "&No";
        case IDTRYAGAIN: return "&Try Again";
        case IDCONTINUE: return "&Continue";
        default: return "";
    }
}

// The layer's own message box: a dialog form with the text, an icon and a row of buttons.
class TMessageForm : public TForm {
public:
    TMessageForm(TComponent* AOwner, const TMessageBoxRequest& r) : TForm(AOwner), request_(r) {
        SetBorderStyle(bsDialog);
        SetBorderIcons(r.CancelResult ? TBorderIcons{biSystemMenu} : TBorderIcons{});
        SetCaption(r.Caption);
        SetKeyPreview(true);
        SetScaled(false);
        // Above the form it speaks for, also when that one stays on top.
        const TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
        if (r.TopMost || (active && active->FormStyle() == fsStayOnTop)) SetFormStyle(fsStayOnTop);
        if (r.X >= 0 && r.Y >= 0) {
            SetPosition(poDesigned);
            SetLeft(r.X);
            SetTop(r.Y);
        } else {
            SetPosition(poScreenCenter);
        }
        QWidget* w = Widget();
        auto* outer = new QVBoxLayout(w);
        auto* top = new QHBoxLayout;
        QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
        switch (r.DlgType) {
            case mtWarning: icon = QStyle::SP_MessageBoxWarning; break;
            case mtError: icon = QStyle::SP_MessageBoxCritical; break;
            case mtInformation: icon = QStyle::SP_MessageBoxInformation; break;
            case mtConfirmation: icon = QStyle::SP_MessageBoxQuestion; break;
            default: break;
        }
        if (icon != QStyle::SP_CustomBase) {
            auto* iconLabel = new QLabel(w);
            iconLabel->setPixmap(w->style()->standardIcon(icon).pixmap(32, 32));
            iconLabel->setAlignment(Qt::AlignTop);
            top->addWidget(iconLabel);
        }
        auto* text = new QLabel(w);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setText(FittedText(r.Text, text->font()));
        SizeToText(text);
        top->addWidget(text, 1);
        outer->addLayout(top);
        auto* row = new QHBoxLayout;
        row->addStretch();
        for (size_t i = 0; i < r.Buttons.size(); ++i) {
            const int result = r.Buttons[i];
            auto* b = new QPushButton(QString::fromUtf8(r.ButtonCaptions[i].c_str()), w);
            b->setAutoDefault(false);
            QObject::connect(b, &QPushButton::clicked, w, [this, result] {
                CallProgram(this, [&] {
                    if (result == mrNone) return;  // help: the box stays
                    fromButton_ = true;
                    SetModalResult(result);
                });
            });
            row->addWidget(b);
            buttons_.push_back(b);
            if (result == r.DefaultResult && !focusSet_) {
                b->setFocus();
                focusSet_ = true;
            }
        }
        row->addStretch();
        outer->addLayout(row);
        // Whatever the text, the box stays on the screen.
        const QRect screen = ScreenArea();
        const QSize hint =
            outer->sizeHint().expandedTo(QSize(240, 0)).boundedTo(QSize(screen.width() - 16, screen.height() - 48));
        clientSize_ = hint;
        SetClientSize(hint.width(), hint.height());
    }

    bool CloseQuery() override {
        // The close box and Esc end the box with its cancel result, or not at all.
        if (ModalResult() == mrCancel && !fromButton_) {
            if (!request_.CancelResult) return false;
            SetModalResult(request_.CancelResult);
        }
        fromButton_ = false;
        return TForm::CloseQuery();
    }

protected:
    // The frame is known only once the window manager framed the box, and the form keeps its
    // outer size then: the client gets back the size its text needs.
    void Resize() override {
        TForm::Resize();
        if (clientSize_.isEmpty() || (ClientWidth() == clientSize_.width() && ClientHeight() == clientSize_.height()))
            return;
        const QSize wanted = std::exchange(clientSize_, QSize());  // no second try from inside
        SetClientSize(wanted.width(), wanted.height());
        clientSize_ = wanted;
    }

    void KeyDown(Word& Key, TShiftState Shift) override {
        if (Key == 0x0D) {  // Enter: the focused button, else the default one
            int result = request_.DefaultResult;
            for (size_t i = 0; i < buttons_.size(); ++i)
                if (buttons_[i]->hasFocus()) result = request_.Buttons[i];
            Key = 0;
            if (result) {
                fromButton_ = true;
                SetModalResult(result);
            }
            return;
        }
        if (Key == 0x1B) {
            Key = 0;
            if (request_.CancelResult) {
                fromButton_ = true;
                SetModalResult(request_.CancelResult);
            }
            return;
        }
        TForm::KeyDown(Key, Shift);
    }

private:
    static QRect ScreenArea() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
    }
    static int MostTextWidth() { return std::max(120, ScreenArea().width() * 4 / 5); }

    // The text within the room a box has on the screen: long values shortened, words wider
    // than the box given a place to wrap, the lines past the screen's height counted.
    static QString FittedText(const AnsiString& text, const QFont& font) {
        std::vector<AnsiString> lines;
        for (const QString& line : QString::fromUtf8(text.c_str()).split(QLatin1Char('\n')))
            lines.emplace_back(QString(line).remove(QLatin1Char('\r')).toUtf8().toStdString());
        const QFontMetrics fm(font);
        const int most = MostTextWidth() - 8;
        lines = FitLinesToBox(std::move(lines), most, ScreenArea().height() * 3 / 4 - 120, fm.lineSpacing(),
                              [&fm](const AnsiString& s) { return fm.horizontalAdvance(QString::fromUtf8(s.c_str())); });
        QStringList out;
        for (const AnsiString& line : lines) out << QString::fromUtf8(line.c_str());
        return out.join(QLatin1Char('\n'));
    }

    // The box is as wide as its longest line, up to most of the screen, where longer lines
    // wrap; a word the label cannot break (a path) then still shows whole. Without this the
    // label takes Qt's guess of a width and cuts such lines.
    static void SizeToText(QLabel* text) {
        const QFontMetrics fm(text->font());
        int natural = 0;
        for (const QString& line : text->text().split(QLatin1Char('\n')))
            natural = std::max(natural, fm.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
        const int width = std::clamp(natural + 2 * text->margin() + 2, 120, MostTextWidth());
        text->setMinimumSize(width, text->heightForWidth(width));
    }

    TMessageBoxRequest request_;
    QSize clientSize_;
    std::vector<QPushButton*> buttons_;
    bool fromButton_ = false;
    bool focusSet_ = false;
};

constexpr size_t kLongLine = 500, kLineHead = 360, kLineTail = 120;  // characters
constexpr size_t kMostLines = 400, kMostHead = 300;
const char* const kZeroWidthSpace = "\xE2\x80\x8B";
const char* const kEllipsis = "\xE2\x80\xA6";

size_t CharBytes(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// Where each character of a UTF-8 text begins.
std::vector<size_t> CharStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); i += CharBytes(static_cast<unsigned char>(s[i]))) starts.push_back(i);
    return starts;
}

std::string ElideLine(const std::string& line) {
    const std::vector<size_t> at = CharStarts(line);
    if (at.size() <= kLongLine) return line;
    return line.substr(0, at[kLineHead]) + " " + kEllipsis + " " + line.substr(at[at.size() - kLineTail]);
}

// A place to wrap in every word wider than the box, where the word reaches its width.
std::string BreakWideWords(const std::string& line, int maxWidth, const std::function<int(const AnsiString&)>& width) {
    std::string out;
    size_t p = 0;
    while (p < line.size()) {
        const size_t blank = line.find_first_of(" \t", p);
        const size_t end = blank == std::string::npos ? line.size() : blank;
        const std::string word = line.substr(p, end - p);
        if (width(AnsiString(word)) <= maxWidth) {
            out += word;
        } else {
            int run = 0;
            const std::vector<size_t> at = CharStarts(word);
            for (size_t i = 0; i < at.size(); ++i) {
                const std::string ch = word.substr(at[i], (i + 1 < at.size() ? at[i + 1] : word.size()) - at[i]);
                const int w = width(AnsiString(ch));
                if (run > 0 && run + w > maxWidth) {
                    out += kZeroWidthSpace;
                    run = 0;
                }
                run += w;
                out += ch;
            }
        }
        if (end < line.size()) out += line[end];
        p = end + 1;
    }
    return out;
}

AnsiString MoreLines(size_t count) {
    return AnsiString(std::string(kEllipsis) + " " + std::to_string(count) + (count == 1 ? " more line " : " more lines ") +
                      kEllipsis);
}

int DefaultMessageBox(const TMessageBoxRequest& r) {
    RequireApplication();
    TMessageForm* form = CreateComponent<TMessageForm>(Application, r);
    int result = mrCancel;
    try {
        result = form->ShowModal();
    } catch (...) {
        form->Free();
        throw;
    }
    form->Free();
    return result;
}

AnsiString DlgCaption(TMsgDlgType t) {
    switch (t) {
        case mtWarning: return "Warning";
        case mtError: return "Error";
        case mtInformation: return "Information";
        case mtConfirmation: return "Confirm";
        default: return Application ? Application->Title() : AnsiString();
    }
}

}  // namespace

std::vector<AnsiString> FitLinesToBox(std::vector<AnsiString> Lines, int MaxWidth, int MaxHeight, int LineHeight,
                                      const std::function<int(const AnsiString&)>& TextWidth) {
    MaxWidth = std::max(MaxWidth, 1);
    LineHeight = std::max(LineHeight, 1);
    // No more lines than any screen holds are measured: the middle of the others goes now.
    size_t gapAt = 0, gap = 0;
    if (Lines.size() > kMostLines) {
        gapAt = kMostHead;
        gap = Lines.size() - kMostLines;
        Lines.erase(Lines.begin() + std::ptrdiff_t(kMostHead), Lines.end() - std::ptrdiff_t(kMostLines - kMostHead));
    }
    std::vector<int> rows;
    int total = 0;
    for (AnsiString& line : Lines) {
        line = AnsiString(BreakWideWords(ElideLine(line.str()), MaxWidth, TextWidth));
        // Wrapping at words leaves part of each row empty: a fifth more is counted.
        rows.push_back(1 + TextWidth(line) * 6 / 5 / MaxWidth);
        total += rows.back();
    }
    const int most = std::max(MaxHeight / LineHeight, 3);
    if (total + (gap ? 1 : 0) <= most) {
        if (gap) Lines.insert(Lines.begin() + std::ptrdiff_t(gapAt), MoreLines(gap));
        return Lines;
    }
    // The first lines and up to three last ones, around one line that counts the rest.
    const int budget = most - 1;
    size_t tail = Lines.size();
    int used = 0;
    while (tail > 0 && Lines.size() - tail < 3 && used + rows[tail - 1] <= budget / 4) used += rows[--tail];
    if (gap) tail = std::max(tail, gapAt);
    size_t head = 0;
    const size_t headEnd = gap ? std::min(tail, gapAt) : tail;
    while (head < headEnd && used + rows[head] <= budget) used += rows[head++];
    std::vector<AnsiString> fitted(Lines.begin(), Lines.begin() + std::ptrdiff_t(head));
    fitted.push_back(MoreLines(tail - head + gap));
    fitted.insert(fitted.end(), Lines.begin() + std::ptrdiff_t(tail), Lines.end());
    return fitted;
}

int RunMessageBox(const TMessageBoxRequest& request) {
    const int cancelled = request.CancelResult ? request.CancelResult : int(mrCancel);
    // Without a display the box cannot be shown: it counts as cancelled.
    if (DisplayLost()) return cancelled;
    // An end that asks nobody (a termination signal, a session manager that allows no
    // questions) has nobody to answer a box either: what it would say goes to the log.
    if (!SessionInteractionAllowed()) {
        std::fprintf(stderr, "pictavo: %s: %s\n", request.Caption.c_str(), request.Text.c_str());
        return cancelled;
    }
    if (Handler()) return Handler()(request);
    return DefaultMessageBox(request);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler) {
    TMessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int MessageDlgPos(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int, int X, int Y) {
    TMessageBoxRequest r;
    r.Kind = TMessageBoxRequest::mkMessageDlg;
    r.Caption = DlgCaption(DlgType);
    r.Text = Msg;
    r.DlgType = DlgType;
    r.X = X;
    r.Y = Y;
    for (const ButtonInfo& b : kDlgButtons)
        if (Buttons.Contains(b.Button)) {
            r.Buttons.push_back(b.Result);
            r.ButtonCaptions.push_back(b.Caption);
        }
    // The class library's choice of the Enter and Esc buttons.
    const TMsgDlgBtn def = Buttons.Contains(mbOK) ? mbOK : Buttons.Contains(mbYes) ? mbYes : mbRetry;
    const TMsgDlgBtn cancel = Buttons.Contains(mbCancel) ? mbCancel : Buttons.Contains(mbNo) ? mbNo : mbOK;
    for (const ButtonInfo& b : kDlgButtons) {
        if (b.Button == def && Buttons.Contains(def)) r.DefaultResult = b.Result;
        if (b.Button == cancel && Buttons.Contains(cancel)) r.CancelResult = b.Result;
    }
    return RunMessageBox(r);
}

int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

void ShowMessage(const AnsiString& Msg) {
    TMessageBoxRequest r;
    r.Kind = TMessageBoxRequest::mkShowMessage;
    r.Caption = Application ? Application->Title() : AnsiString();
    r.Text = Msg;
    r.Buttons = {mrOk};
    r.ButtonCaptions = {"OK"};
    r.DefaultResult = mrOk;
    r.CancelResult = mrOk;
    RunMessageBox(r);
}

int MessageBoxA(HWND, const char* Text, const char* Caption, UINT Type) {
    TMessageBoxRequest r;
    r.Kind = TMessageBoxRequest::mkMessageBox;
    r.Caption = Caption ? Caption : "Error";
    r.Text = Text;
    r.TopMost = (Type & MB_TOPMOST) != 0;
    switch (Type & MB_ICONMASK) {
        case MB_ICONHAND: r.DlgType = mtError; break;
        case MB_ICONQUESTION: r.DlgType = mtConfirmation; break;
        case MB_ICONEXCLAMATION: r.DlgType = mtWarning; break;
        case MB_ICONASTERISK: r.DlgType = mtInformation; break;
        default: r.DlgType = mtCustom; break;
    }
    switch (Type & MB_TYPEMASK) {
        case MB_OKCANCEL: r.Buttons = {IDOK, IDCANCEL}; r.CancelResult = IDCANCEL; break;
        case MB_ABORTRETRYIGNORE: r.Buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
        case MB_YESNOCANCEL: r.Buttons = {IDYES, IDNO, IDCANCEL}; r.CancelResult = IDCANCEL; break;
        case MB_YESNO: r.Buttons = {IDYES, IDNO}; break;
        case MB_RETRYCANCEL: r.Buttons = {IDRETRY, IDCANCEL}; r.CancelResult = IDCANCEL; break;
        case MB_CANCELTRYCONTINUE: r.Buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; r.CancelResult = IDCANCEL; break;
        default: r.Buttons = {IDOK}; r.CancelResult = IDOK; break;
    }
    for (int b : r.Buttons) r.ButtonCaptions.push_back(CaptionOfResult(b));
    const size_t def = std::min<size_t>((Type & MB_DEFMASK) >> 8, r.Buttons.size() - 1);
    r.DefaultResult = r.Buttons[def];
    return RunMessageBox(r);
}

void Beep() {
    ++g_beeps;
    if (App()) QApplication::beep();
}

bool MessageBeep(UINT) {
    Beep();
    return true;
}

int BeepCount() { return g_beeps.load(); }
