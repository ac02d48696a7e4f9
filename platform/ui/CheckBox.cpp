#include "platform/ui/CheckBox.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QStyle>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TCheckBox, TWinControl)
    PICTAVO_PROP_DEFAULT(Alignment, taRightJustify)
    PICTAVO_PROP_DEFAULT(AllowGrayed, false)
    PICTAVO_PROP_DEFAULT(Checked, false)
    PICTAVO_PROP_DEFAULT(State, cbUnchecked)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_PROP_DEFAULT(WordWrap, false)
PICTAVO_END_PROPS

namespace {

// The class library's order of a click: unchecked, checked, grayed (when allowed).
class CheckBoxWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {
        switch (checkState()) {
            case Qt::Unchecked: setCheckState(Qt::Checked); break;
            case Qt::Checked: setCheckState(isTristate() ? Qt::PartiallyChecked : Qt::Unchecked); break;
            default: setCheckState(Qt::Unchecked); break;
        }
    }
};

QCheckBox* Box(const TCheckBox* c) { return static_cast<QCheckBox*>(c->Widget()); }

TCheckBoxState FromQt(Qt::CheckState s) {
    return s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
}

}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, new CheckBoxWidget(NurseryWidget())) {
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
    QCheckBox* b = Box(this);
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QCheckBox::clicked, b, [this] {
        const TCheckBoxState now = FromQt(Box(this)->checkState());
        if (now == state_) return;
        state_ = now;
        CallProgram(this, [this] { Click(); });
    });
}

void TCheckBox::SetState(TCheckBoxState v) {
    if (v == state_) return;
    state_ = v;
    ApplyState();
    Click();
}

void TCheckBox::ApplyState() {
    QCheckBox* b = Box(this);
    if (state_ == cbGrayed) b->setTristate(true);
    b->setCheckState(state_ == cbChecked ? Qt::Checked : state_ == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TCheckBox::SetAllowGrayed(bool v) {
    allowGrayed_ = v;
    Box(this)->setTristate(v || state_ == cbGrayed);
}

void TCheckBox::SetAlignment(TAlignment v) {
    alignment_ = v;
    Widget()->setLayoutDirection(v == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::TextChanged() {
    QCheckBox* b = Box(this);
    const QString text = QStr(Caption());
    if (!wordWrap_) {
        b->setText(text);
        return;
    }
    // The room beside the box, in which the words are laid line by line.
    const QStyle* style = b->style();
    const int room = Width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) -
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b) - 4;
    const QFontMetrics fm(b->font());
    const std::string caption = text.toStdString(), font = b->font().key().toStdString();
    if (room != wrapped_.room || caption != wrapped_.caption || font != wrapped_.font) {
        QStringList lines;
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A caption that fits whole is one line: every shorter run of its words fits too,
        // so one measure settles what the word-by-word pass would.
        if (const QString whole = words.join(QLatin1Char(' '));
            words.size() > 1 && fm.horizontalAdvance(QString(whole).remove(QLatin1Char('&'))) <= room)
            lines << whole;
        else
            for (const QString& word : words) {
                const QString longer = lines.isEmpty() ? word : lines.back() + QLatin1Char(' ') + word;
                if (!lines.isEmpty() && fm.horizontalAdvance(QString(longer).remove(QLatin1Char('&'))) <= room)
                    lines.back() = longer;
                else
                    lines << word;
            }
        wrapped_ = {caption, font, lines.join(QLatin1Char('\n')).toStdString(), room, int(lines.size())};
    }
    b->setText(QString::fromStdString(wrapped_.lines));
    // Taller for more lines, and back to the height it had when they fit in one again.
    if (!grown_) unwrappedHeight_ = Height();
    const int wanted = std::max(unwrappedHeight_, wrapped_.count > 1 ? wrapped_.count * fm.lineSpacing() + 4 : 0);
    grown_ = wanted != unwrappedHeight_;
    if (wanted != Height()) SetHeight(wanted);
}

void TCheckBox::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    TextChanged();
}

void TCheckBox::Resize() {
    TWinControl::Resize();
    if (wordWrap_) TextChanged();
}
