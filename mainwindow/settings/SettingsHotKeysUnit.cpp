/*
 * Lets the operator give keys to commands and keep named sets of them. The page, the key table
 * HotKeyParams and a saved set are tied together by position alone: box i belongs to row i.
 * FRememberedKeys mirrors what the boxes show and is renewed after each change, so that a refused
 * key can be taken back. OpenHotKeySets must run before Load for the sets to be listed. Key
 * choices reach Params only in StoreHotKeys, whereas saving or deleting a set writes the file at
 * once.
 */
#include "mainwindow/settings/SettingsHotKeysUnit.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/InputQueryComboUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/keys/HotKeySetsUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int RowsPerColumn = 7;
// The entry at index 0 of the sets box, meaning that no set is chosen; real sets start at index 1,
// hence the tests for an index above 0.
const QString NoSet = QStringLiteral(" - ");

QToolButton *newKeyButton(const char *name, const QString &hint, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}

QString hotKeysText(int index)
{
    return SettingsTextMessages.value(index);
}

// The rows of the key table, up to its end mark.
qsizetype tableRows()
{
    // Without an end mark the whole table counts. The loops over the rows also stop at the number
    // of boxes, so a table longer than the page is not read past the last box.
    qsizetype rows = 0;
    while (rows < HotKeyParams.size() && HotKeyParams[rows].KeyName != HotKeyTableEnd)
        ++rows;
    return rows;
}

} // namespace

TSettingsHotKeys::TSettingsHotKeys(TSettingsForm &form) : TSettingsPage(form)
{
    QWidget *page = form.TSHotKey;
    auto *column = new QVBoxLayout(page);

    auto *sets = new QHBoxLayout;
    CBHotKeys = Named(new QComboBox(page), "CBHotKeys");
    CBHotKeys->setToolTip(QStringLiteral("Наборы горячих клавиш"));
    CBHotKeys->setMinimumWidth(200);
    PSBDefaultHotKey = newKeyButton("PSBDefaultHotKey", QStringLiteral("Установить горячие клавиши по умолчанию"),
                                 QStyle::SP_BrowserReload, page);
    PSBSaveHotKeys = newKeyButton("PSBSaveHotKeys", QStringLiteral("Сохранить/добавить набор горячих клавиш"),
                               QStyle::SP_DialogSaveButton, page);
    PSBDelHotKeys = newKeyButton("PSBDelHotKeys", QStringLiteral("Удалить набор горячих клавиш"), QStyle::SP_TrashIcon,
                              page);
    PSBDelHotKeys->setEnabled(false);
    sets->addWidget(CBHotKeys);
    sets->addWidget(PSBDefaultHotKey);
    sets->addWidget(PSBSaveHotKeys);
    sets->addWidget(PSBDelHotKeys);
    sets->addStretch(1);
    column->addLayout(sets);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setColumnMinimumWidth(2, 16);
    // The key boxes with their labels, in the order of the key table.
    const QList<const TWindowCommand *> commands = HotKeyCommands();
    for (int i = 0; i < int(commands.size()); ++i) {
        auto *combo = Named(new QComboBox(page), commands[i]->KeyBox);
        combo->addItems(HotKeyNames());
        combo->setMaxVisibleItems(HotKeyNames().size());
        // No key until the settings' keys are loaded: what a box shows is
        // a key, not a text the language files translate.
        combo->setCurrentIndex(-1);
        QLabel *label =
            NewLabel(commands[i]->KeyBoxLabel, QString::fromUtf8(commands[i]->KeyBoxCaption), page, combo);
        // Seven commands go below each other, and each group takes three grid columns: label, box
        // and gap. Command 9 lands in row 2, with its label in column 3 and its box in column 4.
        const int row = i % RowsPerColumn, col = i / RowsPerColumn * 3;
        grid->addWidget(label, row, col);
        grid->addWidget(combo, row, col + 1);
        // The order of appending is the link to the table, so it must not differ from the table's
        // order.
        KeyCombos.append(combo);
        KeyLabels.append(label);
        // Only the operator's choice is a change; a selection made by code is not.
        connect(combo, &QComboBox::activated, this, [this, combo] { CBShowSlideChange(combo); });
    }
    column->addLayout(grid);
    column->addStretch(1);

    connect(CBHotKeys, &QComboBox::activated, this, [this] { CBHotKeysChange(); });
    connect(PSBDefaultHotKey, &QToolButton::clicked, this, [this] { PSBDefaultHotKeyClick(); });
    connect(PSBSaveHotKeys, &QToolButton::clicked, this, [this] { PSBSaveHotKeysClick(); });
    connect(PSBDelHotKeys, &QToolButton::clicked, this, [this] { PSBDelHotKeysClick(); });
}

TSettingsHotKeys::~TSettingsHotKeys()
{
    Release();
}

// ===========================================================================
// The dialog's steps

void TSettingsHotKeys::BindKeyCombos()
{
    // The table is shared and outlives the page; Release takes these pointers out again.
    for (qsizetype row = 0; row < tableRows() && row < KeyCombos.size(); ++row)
        HotKeyParams[row].EditCombo = KeyCombos[row];
}

void TSettingsHotKeys::OpenHotKeySets()
{
    FHotKeySets = std::make_unique<THotKeySets>(DataFolder + HotKeySetsFileName);
    // Nothing is remembered until Load has filled the boxes.
    FRememberedKeys = TValueList();
}

void TSettingsHotKeys::Load()
{
    // Params must exist when this is called. The boxes are set by code, which emits no activated,
    // so no conflict question appears during loading.
    const TValueList inForce{Params->HotKeys};
    for (qsizetype row = 0; row < tableRows() && row < KeyCombos.size(); ++row)
        KeyCombos[row]->setCurrentIndex(HotKeyIndex(HotKeyText(inForce, HotKeyParams[row])));
    // What each box shows, the built-in key of a row without a value too, so
    // that a refused change goes back to the key the operator saw.
    rememberShownKeys();
    FillHotKeySets();
}

void TSettingsHotKeys::StoreHotKeys()
{
    // Starts from a copy of the present keys, so entries that have no box on the page keep their
    // values.
    TValueList keys{Params->HotKeys};
    for (qsizetype row = 0; row < tableRows() && row < KeyCombos.size(); ++row)
        keys.SetValue(HotKeyParams[row].KeyName, KeyCombos[row]->currentText());
    // Assigned before the host is called, so that the window's command finds the new keys in
    // Params.
    Params->HotKeys = keys.Lines;
    if (TSettingsHost *host = Form.Host())
        host->ApplyHotKeys();
}

void TSettingsHotKeys::Release()
{
    // Only rows that point to this page's boxes are cleared; a row bound to another box stays
    // bound. A second call, such as the destructor's after an earlier Release, finds nothing left
    // to do.
    for (THotKeyParam &row : HotKeyParams)
        if (KeyCombos.contains(row.EditCombo))
            row.EditCombo = nullptr;
    FHotKeySets.reset();
    FRememberedKeys = TValueList();
}

// ===========================================================================
// Key boxes

void TSettingsHotKeys::rememberShownKeys()
{
    for (qsizetype row = 0; row < tableRows() && row < KeyCombos.size(); ++row)
        FRememberedKeys.SetValue(HotKeyParams[row].KeyName, KeyCombos[row]->currentText());
}

// Settles a key that is already taken. If the operator picks in row 4 the key of row 2, Yes
// empties row 2 and row 4 keeps the key; No puts row 4 back to the key it had before. Both are set
// by code, so this handler is not entered again.
void TSettingsHotKeys::CBShowSlideChange(QComboBox *sender)
{
    const int row = int(KeyCombos.indexOf(sender));
    if (row < 0 || row >= tableRows())
        return;
    QList<int> selections;
    for (qsizetype i = 0; i < tableRows() && i < KeyCombos.size(); ++i)
        selections.append(KeyCombos[i]->currentIndex());
    const int other = ConflictingRow(selections, row);
    if (other >= 0) {
        const QString question = KeyConflictQuestion(sender->currentText(), HotKeyParams[other].KeyName,
                                                     hotKeysText(stKeyCombination), hotKeysText(stKeyTakenBy),
                                                     hotKeysText(stUseKeyForNewCommand));
        if (ShowMessageBox(question, hotKeysText(stAttention), MsgIcon::Question, MsgButtons::YesNo, &Form) == mrYes) {
            KeyCombos[other]->setCurrentIndex(NoHotKey);
            FRememberedKeys.SetValue(HotKeyParams[other].KeyName, KeyCombos[other]->currentText());
        } else {
            // The remembered key is still the one from before the choice, because it is renewed
            // only after the question.
            sender->setCurrentIndex(HotKeyIndex(FRememberedKeys.Value(HotKeyParams[row].KeyName)));
        }
    }
    FRememberedKeys.SetValue(HotKeyParams[row].KeyName, sender->currentText());
    // The boxes no longer show the chosen set as it was saved, so the sets box goes back to no
    // set.
    selectSet(0);
}

// ===========================================================================
// Named sets

void TSettingsHotKeys::selectSet(int index)
{
    // Emits no activated, so CBHotKeysChange does not run and the key boxes keep what they show.
    CBHotKeys->setCurrentIndex(index);
    PSBDelHotKeys->setEnabled(index > 0);
}

void TSettingsHotKeys::FillHotKeySets()
{
    CBHotKeys->clear();
    if (FHotKeySets)
        CBHotKeys->addItems(FHotKeySets->Names());
    // Inserted after the names, which moves each set down by one and frees index 0.
    CBHotKeys->insertItem(0, NoSet);
    selectSet(0);
}

void TSettingsHotKeys::CBHotKeysChange()
{
    const int index = CBHotKeys->currentIndex();
    PSBDelHotKeys->setEnabled(index > 0);
    if (!FHotKeySets)
        return;
    const QStringList keys = FHotKeySets->Keys(CBHotKeys->currentText());
    // The keys of a set stand in the order of the table's rows, as PSBSaveHotKeysClick collects
    // them. value() gives an empty text for a row beyond the end of a shorter set.
    for (qsizetype row = 0; row < tableRows() && row < KeyCombos.size(); ++row)
        KeyCombos[row]->setCurrentIndex(HotKeyIndex(keys.value(row)));
    rememberShownKeys();
}

void TSettingsHotKeys::PSBDefaultHotKeyClick()
{
    // The keys in force as stored: a row without a value shows nothing,
    // which OK stores as the row's built-in key.
    const TValueList inForce{Params ? Params->HotKeys : QStringList()};
    for (qsizetype row = 0; row < tableRows() && row < KeyCombos.size(); ++row)
        KeyCombos[row]->setCurrentIndex(HotKeyIndex(inForce.Value(HotKeyParams[row].KeyName)));
    selectSet(0);
    rememberShownKeys();
}

// FHotKeySets must exist; both callers check it. A file error is shown to the operator and ends
// here, and the callers refill the sets box whatever the result.
bool TSettingsHotKeys::writeSets()
{
    try {
        FHotKeySets->Write();
    } catch (const EFileError &error) {
        // The file and the system's reason.
        ShowMessageBox(error.details(), hotKeysText(stSaveKeySetCaption), MsgIcon::Warning, MsgButtons::OK, &Form);
        return false;
    }
    return true;
}

void TSettingsHotKeys::PSBSaveHotKeysClick()
{
    if (!FHotKeySets)
        return;
    // The chosen set's name is offered first, so saving under the same name needs no typing;
    // without a set the field starts empty.
    QString name = CBHotKeys->currentIndex() > 0 ? CBHotKeys->currentText() : QString();
    const QStringList names = FHotKeySets->Names();
    if (!InputQueryCombo(hotKeysText(stSaveKeySetCaption), hotKeysText(stSaveKeySet), name, &names))
        return;
    // A set without a name would be a section the file cannot name.
    const QString set = KeySetName(name);
    if (set.isEmpty())
        return;
    QStringList keys;
    for (qsizetype row = 0; row < tableRows() && row < KeyCombos.size(); ++row)
        keys.append(KeyCombos[row]->currentText());
    FHotKeySets->Save(set, keys);
    writeSets();
    FillHotKeySets();
    // Refilling has selected no set, so the saved one is chosen again afterwards. The search
    // ignores letter case, and a name that is not found gives -1, which becomes 0.
    selectSet(qMax(CBHotKeys->findText(set, Qt::MatchFixedString), 0));
}

void TSettingsHotKeys::PSBDelHotKeysClick()
{
    // An index of -1, an empty selection, is turned away together with the entry for no set.
    if (!FHotKeySets || CBHotKeys->currentIndex() <= 0)
        return;
    // Copied before the box is refilled, since the name is needed for both the question and the
    // deletion.
    const QString set = CBHotKeys->currentText();
    const QString question = hotKeysText(stDeleteKeySet) + QStringLiteral(" \"") + set + QStringLiteral("\"?");
    if (ShowMessageBox(question, hotKeysText(stDeleteKeySetCaption), MsgIcon::None, MsgButtons::YesNo, &Form) != mrYes)
        return;
    FHotKeySets->Delete(set);
    writeSets();
    // The key boxes are left alone: the keys of the deleted set stay on the page and can still be
    // stored with OK.
    FillHotKeySets();
}
