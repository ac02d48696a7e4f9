#include "platform/ui/ValueListEditor.h"

#include "platform/core/StrUtils.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/TrackedStrings.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TValueListEditor, TWinControl)
    PICTAVO_PROP_DEFAULT(DisplayOptions, (TDisplayOptions{doColumnTitles, doAutoColResize, doKeyColFixed}.ToInt()))
    PICTAVO_PROP_DEFAULT(KeyOptions, 0)
    PICTAVO_PROP(Strings)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_PROP(TitleCaptions)
    PICTAVO_EVENT(OnStringsChange)
PICTAVO_END_PROPS

namespace {
QTableWidget* Table(const TValueListEditor* e) { return static_cast<QTableWidget*>(e->Widget()); }
constexpr Word kInsert = 0x2D, kDelete = 0x2E;

// The value column: a masked value shows as the editor's DisplayValue, and its edit as a
// password edit.
class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(const TValueListEditor* editor, QObject* parent) : QStyledItemDelegate(parent), editor_(editor) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(w); line && editor_->ValueMasked(index.row() + 1))
            line->setEchoMode(QLineEdit::Password);
        return w;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (editor_->ValueMasked(index.row() + 1)) option->text = QStr(editor_->DisplayValue(index.row() + 1));
    }

private:
    const TValueListEditor* editor_;
};

}  // namespace

TValueListEditor::TValueListEditor(TComponent* AOwner) : TWinControl(AOwner, new QTableWidget(0, 2, NurseryWidget())) {
    strings_ = std::make_unique<TrackedStrings>();
    titleCaptions_ = std::make_unique<TStringList>();
    maskedKeys_ = std::make_unique<TStringList>();
    titleCaptions_->Add("Key");
    titleCaptions_->Add("Value");
    strings_->OnChange = TNotifyEvent(this, &TValueListEditor::StringsChanged);
    titleCaptions_->OnChange = TNotifyEvent(this, &TValueListEditor::TitlesChanged);
    maskedKeys_->OnChange = TNotifyEvent(this, &TValueListEditor::MaskedKeysChanged);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 306, 300);
    QTableWidget* t = Table(this);
    t->setFocusPolicy(Qt::StrongFocus);
    t->verticalHeader()->hide();
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->setItemDelegateForColumn(1, new ValueDelegate(this, t));
    QObject::connect(t, &QTableWidget::cellChanged, t, [this](int row, int column) {
        if (syncing_) return;
        CallProgram(this, [&] { CellEdited(row, column); });
    });
    SetDisplayOptions(displayOptions_);
    TitlesChanged(nullptr);
    Rebuild();
}

TValueListEditor::~TValueListEditor() {
    strings_->OnChange = nullptr;
    titleCaptions_->OnChange = nullptr;
    maskedKeys_->OnChange = nullptr;
}

void TValueListEditor::SetStrings(TStrings* v) {
    if (v) strings_->Assign(v);
}

void TValueListEditor::SetTitleCaptions(TStrings* v) {
    if (v) titleCaptions_->Assign(v);
}

void TValueListEditor::SetMaskedKeys(TStrings* v) {
    if (v) maskedKeys_->Assign(v);
}

void TValueListEditor::MaskedKeysChanged(TObject*) { Table(this)->viewport()->update(); }

bool TValueListEditor::ValueMasked(int ARow) const {
    if (ARow < 1 || ARow > strings_->Count()) return false;
    const AnsiString key = strings_->Names(ARow - 1);
    for (int i = 0; i < maskedKeys_->Count(); ++i)
        if (SameText(maskedKeys_->Strings(i), key)) return true;
    return false;
}

AnsiString TValueListEditor::DisplayValue(int ARow) const {
    if (ARow < 1 || ARow > strings_->Count()) return AnsiString();
    const AnsiString value = strings_->ValueFromIndex(ARow - 1);
    if (!ValueMasked(ARow)) return value;
    // One mask character for each character of the value, as the style's password edit has it.
    QTableWidget* t = Table(this);
    const QChar mask(char16_t(t->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, t)));
    return Ansi(QString(QStr(value).size(), mask));
}

void TValueListEditor::SetKeyOptions(TKeyOptions v) {
    keyOptions_ = v;
    Rebuild();
}

void TValueListEditor::SetDisplayOptions(TDisplayOptions v) {
    displayOptions_ = v;
    QTableWidget* t = Table(this);
    t->horizontalHeader()->setVisible(v.Contains(doColumnTitles));
    t->horizontalHeader()->setSectionResizeMode(v.Contains(doAutoColResize) ? QHeaderView::Stretch : QHeaderView::Interactive);
}

// A table made inside a holder leaves its column titles in the font they were made with;
// they show the table's.
void TValueListEditor::FontChanged() {
    TWinControl::FontChanged();
    QTableWidget* t = Table(this);
    for (QHeaderView* h : {t->horizontalHeader(), t->verticalHeader()}) h->setFont(t->font());
}

void TValueListEditor::TitlesChanged(TObject*) {
    QStringList labels;
    for (int i = 0; i < 2; ++i) labels << (i < titleCaptions_->Count() ? QStr(titleCaptions_->Strings(i)) : QString());
    Table(this)->setHorizontalHeaderLabels(labels);
}

void TValueListEditor::StringsChanged(TObject*) {
    auto* strings = static_cast<TrackedStrings*>(strings_.get());
    if (!syncing_) Rebuild(strings->ChangedFrom());
    strings->Taken();
    FireEvent(this, OnStringsChange, this);
}

void TValueListEditor::Rebuild(int from) {
    QTableWidget* t = Table(this);
    ++syncing_;
    t->setRowCount(strings_->Count());
    for (int i = std::max(from, 0); i < strings_->Count(); ++i) {
        auto* key = new QTableWidgetItem(QStr(strings_->Names(i)));
        if (!keyOptions_.Contains(keyEdit)) key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        t->setItem(i, 0, key);
        t->setItem(i, 1, new QTableWidgetItem(QStr(strings_->ValueFromIndex(i))));
    }
    --syncing_;
}

AnsiString TValueListEditor::Keys(int ARow) const {
    if (ARow < 1 || ARow > strings_->Count()) throw EListError("List index out of bounds (" + AnsiString(ARow) + ")");
    return strings_->Names(ARow - 1);
}

void TValueListEditor::SetKeys(int ARow, const AnsiString& v) {
    if (ARow < 1 || ARow > strings_->Count()) throw EListError("List index out of bounds (" + AnsiString(ARow) + ")");
    strings_->SetString(ARow - 1, v + "=" + strings_->ValueFromIndex(ARow - 1));
}

void TValueListEditor::SetValues(const AnsiString& Key, const AnsiString& v) {
    int row = 0;
    if (FindRow(Key, row)) strings_->SetString(row - 1, strings_->Names(row - 1) + "=" + v);
    else InsertRow(Key, v, true);
}

bool TValueListEditor::FindRow(const AnsiString& KeyName, int& Row) const {
    const int i = strings_->IndexOfName(KeyName);
    Row = i >= 0 ? i + 1 : -1;
    return i >= 0;
}

int TValueListEditor::Row() const { return Table(this)->currentRow() + 1; }

int TValueListEditor::InsertRow(const AnsiString& KeyName, const AnsiString& Value, bool Append) {
    int at = Append ? strings_->Count() : std::max(Row() - 1, 0);
    at = std::clamp(at, 0, strings_->Count());
    strings_->Insert(at, KeyName + "=" + Value);
    return at + 1;
}

void TValueListEditor::DeleteRow(int ARow) {
    if (ARow < 1 || ARow > strings_->Count()) throw EListError("List index out of bounds (" + AnsiString(ARow) + ")");
    strings_->Delete(ARow - 1);
}

// An edit in the grid: the pair's line follows; a key another pair has already is refused
// with keyUnique.
void TValueListEditor::CellEdited(int row, int column) {
    if (row < 0 || row >= strings_->Count()) return;
    QTableWidget* t = Table(this);
    const AnsiString key = Ansi(t->item(row, 0) ? t->item(row, 0)->text() : QString());
    const AnsiString value = Ansi(t->item(row, 1) ? t->item(row, 1)->text() : QString());
    if (column == 0 && keyOptions_.Contains(keyUnique)) {
        for (int i = 0; i < strings_->Count(); ++i) {
            if (i == row || !SameText(strings_->Names(i), key)) continue;
            Rebuild();
            throw EListError("A key with the name \"" + key + "\" already exists");
        }
    }
    ++syncing_;
    strings_->SetString(row, key + "=" + value);
    --syncing_;
}

void TValueListEditor::KeyDown(Word& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    if (Key == kInsert && Shift.Empty() && keyOptions_.Contains(keyAdd)) {
        const int row = InsertRow("", "", false);
        Table(this)->setCurrentCell(row - 1, 0);
        Key = 0;
    } else if (Key == kDelete && Shift == TShiftState{ssCtrl} && keyOptions_.Contains(keyDelete) && Row() >= 1) {
        DeleteRow(Row());
        Key = 0;
    }
}
