// The window half of the language engine: recording a window's built-in
// texts and applying a language to its controls, menus and file dialogs.
#include "core/ControlClassesUnit.h"
#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TextNotFoundUnit.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidgetAction>

namespace {

const QString ItemSuffix = QStringLiteral("->Item");
const QString ColumnSuffix = QStringLiteral("->Column");
const QString FrameSeparator = QStringLiteral("->");

// Item lists of the special combo box: ',' between items, '"' around them.
const TDelimitedText &ItemListParser()
{
    static const TDelimitedText parser(QLatin1Char(','), QLatin1Char('"'));
    return parser;
}

// The actions of a tool bar that are buttons (not separators, not other controls).
QList<QAction *> toolButtons(QToolBar *bar)
{
    QList<QAction *> out;
    for (QAction *action : bar->actions())
        if (!action->isSeparator() && !qobject_cast<QWidgetAction *>(action))
            out.append(action);
    return out;
}

// The actions that hang on a menu bar or pop-up menu.
QList<QAction *> menuItems(QObject *component)
{
    if (auto *bar = qobject_cast<QMenuBar *>(component))
        return bar->actions();
    if (auto *menu = qobject_cast<QMenu *>(component))
        return menu->actions();
    return {};
}

} // namespace

bool TLocalize::IsExcludedName(const QString &key, const QStringList *names)
{
    if (!names)
        return false;
    for (const QString &name : *names) {
        if (name == EndOfMessages)
            break;
        if (name == key)
            return true;
    }
    return false;
}

void TLocalize::LocalizeForm(QWidget *form, const QStringList *skip)
{
    if (!form)
        return;
    const QString name = form->objectName();
    TValueList *originals = FindList(FOriginals, name, true);
    if (originals->Value(name).isEmpty()) {
        QString caption = IsForm(form) ? form->windowTitle() : QString();
        if (caption.isEmpty())
            caption = QStringLiteral("_");
        originals->Add(name, FParser.Join({caption}));
        CaptureControls(form, *originals, skip, QString());
    }

    const TValueList *section = FindList(FSections, name, false);
    if (!section) {
        ReportUntranslated(name, QString(), QStringLiteral("Form category not found"));
        return;
    }
    QObject *previous = FCurrentForm;
    FCurrentForm = form;
    const QStringList texts = FParser.Split(section->Value(name));
    if (!texts.isEmpty()) {
        form->setWindowTitle(texts[0]);
        if (texts.size() > 1)
            form->setToolTip(DecodeLineBreaks(texts[1]));
    } else if (!form->windowTitle().isEmpty()) {
        ReportUntranslated(name, name, name);
    }
    ApplyToControls(form, *section, skip, QString());
    FCurrentForm = previous;
}

// --- recording ---

namespace {

// The stored value of a caption with its hint (the hint's line breaks coded).
QString captionValue(const TDelimitedText &parser, const QString &caption, const QString &hint)
{
    if (hint.isEmpty())
        return parser.Join({caption});
    return parser.Join({caption, TLocalize::EncodeLineBreaks(hint)});
}

// The usual rule: recorded when the caption says something other than the
// name, or there is a hint.
void recordCaption(const TDelimitedText &parser, TValueList &target, const QString &key, const QString &name,
                   const QString &caption, const QString &hint)
{
    if ((!caption.isEmpty() && caption != name) || !hint.isEmpty())
        target.Add(key, captionValue(parser, caption, hint));
}

void recordControl(const TDelimitedText &parser, TValueList &target, const QString &key, const QWidget *control)
{
    recordCaption(parser, target, key, control->objectName(), ControlCaption(control), ControlHint(control));
}

} // namespace

void TLocalize::CaptureControls(QWidget *container, TValueList &target, const QStringList *skip,
                                const QString &prefix)
{
    captureControls(container, target, skip, prefix, IsForm(container) || qobject_cast<TFrame *>(container));
}

void TLocalize::captureControls(QWidget *container, TValueList &target, const QStringList *skip,
                                const QString &prefix, bool ownsComponents)
{
    if (!container)
        return;
    for (QWidget *control : ChildControls(container)) {
        const QString name = control->objectName();
        const QString key = prefix + name;
        if (IsExcludedName(key, skip))
            continue;
        switch (ControlClassOf(control)) {
        case TControlClass::Frame: {
            const QString hint = ControlHint(control);
            if (!hint.isEmpty())
                target.Add(key, captionValue(FParser, QString(), hint));
            captureControls(control, target, skip, key + FrameSeparator, true);
            break;
        }
        case TControlClass::ControlBar:
        case TControlClass::ScrollBox:
        case TControlClass::DIBContainer:
            captureControls(control, target, skip, prefix, false);
            break;
        case TControlClass::Panel:
            if (!HasCtl3DHint(control))
                recordControl(FParser, target, key, control);
            captureControls(control, target, skip, prefix, false);
            break;
        case TControlClass::GroupBox:
            recordControl(FParser, target, key, control);
            captureControls(control, target, skip, prefix, false);
            break;
        case TControlClass::RadioGroup: {
            recordControl(FParser, target, key, control);
            const auto *group = static_cast<TRadioGroup *>(control);
            for (int k = 0; k < group->ItemCount(); ++k)
                if (!group->ItemText(k).isEmpty())
                    target.Add(key + ItemSuffix + QString::number(k), FParser.Join({group->ItemText(k)}));
            break;
        }
        case TControlClass::Button:
        case TControlClass::SpeedButton:
        case TControlClass::ToolButton:
        case TControlClass::CheckBox:
        case TControlClass::Label3D:
        case TControlClass::Label:
            recordControl(FParser, target, key, control);
            break;
        case TControlClass::PageControl: {
            auto *pages = static_cast<QTabWidget *>(control);
            for (int i = 0; i < pages->count(); ++i) {
                QWidget *sheet = pages->widget(i);
                recordCaption(FParser, target, prefix + sheet->objectName(), sheet->objectName(), pages->tabText(i),
                              pages->tabToolTip(i));
                captureControls(sheet, target, skip, prefix, false);
            }
            break;
        }
        case TControlClass::Notebook: {
            auto *pages = static_cast<QStackedWidget *>(control);
            for (int i = 0; i < pages->count(); ++i) {
                QWidget *page = pages->widget(i);
                recordControl(FParser, target, prefix + page->objectName(), page);
                captureControls(page, target, skip, prefix, false);
            }
            break;
        }
        case TControlClass::ListView: {
            const QTreeWidgetItem *header = static_cast<QTreeWidget *>(control)->headerItem();
            for (int k = 0; k < header->columnCount(); ++k)
                if (!header->text(k).isEmpty())
                    target.Add(key + ColumnSuffix + QString::number(k), FParser.Join({header->text(k)}));
            break;
        }
        case TControlClass::ToolBar:
            for (QAction *button : toolButtons(static_cast<QToolBar *>(control)))
                recordCaption(FParser, target, prefix + button->objectName(), button->objectName(), button->text(),
                              ActionHint(button));
            break;
        case TControlClass::JvComboBox: {
            const auto *combo = static_cast<QComboBox *>(control);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            target.Add(key, ItemListParser().Join(items));
            break;
        }
        case TControlClass::ComboBox:
        case TControlClass::Edit:
            target.Add(key,
                       FParser.Join({ControlCaption(control), EncodeLineBreaks(ControlHint(control))}));
            break;
        case TControlClass::AdvTrackBar: {
            const QString hint = ControlHint(control);
            if (!hint.isEmpty())
                target.Add(key, captionValue(FParser, QString(), hint));
            break;
        }
        case TControlClass::None:
            break;
        }
    }

    if (!ownsComponents)
        return;
    for (QObject *component : OwnedComponents(container)) {
        if (ComponentClassOf(component) == TComponentClass::OpenDialog) {
            const QString key = prefix + component->objectName();
            target.Add(key, FParser.Join({static_cast<QFileDialog *>(component)->windowTitle()}));
        } else {
            for (QAction *item : menuItems(component))
                CaptureMenuItem(item, target, prefix);
        }
    }
}

void TLocalize::CaptureMenuItem(QAction *item, TValueList &target, const QString &prefix)
{
    if (!item || item->isSeparator())
        return;
    target.Add(prefix + item->objectName(), captionValue(FParser, item->text(), ActionHint(item)));
    if (QMenu *menu = item->menu())
        for (QAction *sub : menu->actions())
            CaptureMenuItem(sub, target, prefix);
}

// --- applying ---

void TLocalize::report(const QWidget *owner, const QString &control)
{
    ReportUntranslated(FCurrentForm ? FCurrentForm->objectName() : QString(), owner ? owner->objectName() : QString(),
                       control);
}

bool TLocalize::applyCaption(QWidget *control, const TValueList &section, const QString &key)
{
    const QStringList texts = FParser.Split(section.Value(key));
    if (texts.isEmpty())
        return false;
    SetControlCaption(control, texts[0]);
    if (texts.size() > 1)
        SetControlHint(control, DecodeLineBreaks(texts[1]));
    return true;
}

void TLocalize::ApplyToControls(QWidget *container, const TValueList &section, const QStringList *skip,
                                const QString &prefix)
{
    applyToControls(container, section, skip, prefix, IsForm(container) || qobject_cast<TFrame *>(container));
}

void TLocalize::applyToControls(QWidget *container, const TValueList &section, const QStringList *skip,
                                const QString &prefix, bool ownsComponents)
{
    if (!container)
        return;
    for (QWidget *control : ChildControls(container)) {
        const QString name = control->objectName();
        const QString key = prefix + name;
        if (IsExcludedName(key, skip))
            continue;
        // The usual handling: caption value, reported when the language
        // lacks it and there is a caption to translate.
        const auto applyOrReport = [&] {
            if (!applyCaption(control, section, key) && !ControlCaption(control).isEmpty())
                report(container, name);
        };
        // Controls whose hint alone is translated.
        const auto applyHintOnly = [&] {
            const QStringList texts = FParser.Split(section.Value(key));
            if (texts.size() > 1)
                SetControlHint(control, DecodeLineBreaks(texts[1]));
            else if (texts.isEmpty() && !ControlHint(control).isEmpty())
                report(container, name);
        };
        switch (ControlClassOf(control)) {
        case TControlClass::Frame:
            applyHintOnly();
            applyToControls(control, section, skip, key + FrameSeparator, true);
            break;
        case TControlClass::ControlBar:
        case TControlClass::ScrollBox:
        case TControlClass::DIBContainer:
            applyToControls(control, section, skip, prefix, false);
            break;
        case TControlClass::Panel:
            // A panel with the border marker keeps its texts, but counts as
            // untranslated when the language has nothing for it.
            if (HasCtl3DHint(control)) {
                if (FParser.Split(section.Value(key)).isEmpty() && !ControlCaption(control).isEmpty())
                    report(container, name);
            } else {
                applyOrReport();
            }
            applyToControls(control, section, skip, prefix, false);
            break;
        case TControlClass::GroupBox:
            applyOrReport();
            applyToControls(control, section, skip, prefix, false);
            break;
        case TControlClass::RadioGroup: {
            applyOrReport();
            auto *group = static_cast<TRadioGroup *>(control);
            for (int k = 0; k < group->ItemCount(); ++k) {
                const QString item = ItemSuffix + QString::number(k);
                const QStringList texts = FParser.Split(section.Value(key + item));
                if (!texts.isEmpty())
                    group->SetItemText(k, texts[0]);
                else
                    report(container, name + item);
            }
            break;
        }
        case TControlClass::Button:
        case TControlClass::SpeedButton:
        case TControlClass::ToolButton:
        case TControlClass::CheckBox:
        case TControlClass::Label3D:
        case TControlClass::Label:
        case TControlClass::ComboBox:
        case TControlClass::Edit:
            applyOrReport();
            break;
        case TControlClass::PageControl: {
            auto *pages = static_cast<QTabWidget *>(control);
            for (int i = 0; i < pages->count(); ++i) {
                QWidget *sheet = pages->widget(i);
                const QStringList texts = FParser.Split(section.Value(prefix + sheet->objectName()));
                if (!texts.isEmpty()) {
                    pages->setTabText(i, texts[0]);
                    if (texts.size() > 1)
                        pages->setTabToolTip(i, DecodeLineBreaks(texts[1]));
                } else if (!pages->tabText(i).isEmpty()) {
                    report(container, sheet->objectName());
                }
                applyToControls(sheet, section, skip, prefix, false);
            }
            break;
        }
        case TControlClass::Notebook: {
            auto *pages = static_cast<QStackedWidget *>(control);
            for (int i = 0; i < pages->count(); ++i) {
                QWidget *page = pages->widget(i);
                if (!applyCaption(page, section, prefix + page->objectName()) && !ControlCaption(page).isEmpty())
                    report(container, page->objectName());
                applyToControls(page, section, skip, prefix, false);
            }
            break;
        }
        case TControlClass::ListView: {
            QTreeWidgetItem *header = static_cast<QTreeWidget *>(control)->headerItem();
            for (int k = 0; k < header->columnCount(); ++k) {
                if (header->text(k).isEmpty())
                    continue;
                const QStringList texts = FParser.Split(section.Value(key + ColumnSuffix + QString::number(k)));
                if (!texts.isEmpty())
                    header->setText(k, texts[0]);
            }
            break;
        }
        case TControlClass::ToolBar:
            for (QAction *button : toolButtons(static_cast<QToolBar *>(control))) {
                const QStringList texts = FParser.Split(section.Value(prefix + button->objectName()));
                if (!texts.isEmpty()) {
                    button->setText(texts[0]);
                    if (texts.size() > 1)
                        button->setToolTip(DecodeLineBreaks(texts[1]));
                } else if (!button->text().isEmpty()) {
                    report(container, button->objectName());
                }
            }
            break;
        case TControlClass::JvComboBox: {
            const QString value = section.Value(key);
            if (value.isEmpty()) {
                report(container, name);
                break;
            }
            auto *combo = static_cast<QComboBox *>(control);
            const QSignalBlocker quiet(combo);
            // The chosen entry stays chosen in the new language.
            const int current = combo->currentIndex();
            combo->clear();
            combo->addItems(ItemListParser().Split(value));
            combo->setCurrentIndex(current < combo->count() ? current : -1);
            break;
        }
        case TControlClass::AdvTrackBar:
            applyHintOnly();
            break;
        case TControlClass::None:
            break;
        }
    }

    if (!ownsComponents)
        return;
    for (QObject *component : OwnedComponents(container)) {
        if (ComponentClassOf(component) == TComponentClass::OpenDialog) {
            auto *dialog = static_cast<QFileDialog *>(component);
            const QStringList texts = FParser.Split(section.Value(prefix + dialog->objectName()));
            if (!texts.isEmpty())
                dialog->setWindowTitle(texts[0]);
            else if (!dialog->windowTitle().isEmpty())
                report(container, dialog->objectName());
        } else {
            for (QAction *item : menuItems(component))
                ApplyToMenuItem(item, section, prefix);
        }
    }
}

void TLocalize::ApplyToMenuItem(QAction *item, const TValueList &section, const QString &prefix,
                                const QString &parentName)
{
    if (!item || item->isSeparator())
        return;
    const QStringList texts = FParser.Split(section.Value(prefix + item->objectName()));
    if (!texts.isEmpty()) {
        item->setText(texts[0]);
        if (texts.size() > 1)
            item->setToolTip(DecodeLineBreaks(texts[1]));
    } else if (!item->text().isEmpty()) {
        ReportUntranslated(FCurrentForm ? FCurrentForm->objectName() : QString(), parentName, item->objectName());
    }
    if (QMenu *menu = item->menu())
        for (QAction *sub : menu->actions())
            ApplyToMenuItem(sub, section, prefix, item->objectName());
}

// --- the report window ---

void TLocalize::ReportUntranslated(const QString &formName, const QString &ownerName, const QString &controlName)
{
    if (!FReportUntranslated)
        return;
    if (!TransNotFoundForm) {
        // The window localises itself while it is built; what that reports
        // goes into it once it stands, before this row.
        if (m_creatingReport) {
            m_pendingReports.append({formName, ownerName, controlName});
            return;
        }
        m_creatingReport = true;
        TTextNotFoundForm *window = nullptr;
        try {
            window = new TTextNotFoundForm(TTextNotFoundForm::TranslNotFound);
        } catch (...) {
            m_creatingReport = false;
            m_pendingReports.clear();
            throw;
        }
        m_creatingReport = false;
        if (TransNotFoundForm)
            delete window; // another engine made one meanwhile
        else
            TransNotFoundForm = window;
        for (const QStringList &row : std::as_const(m_pendingReports))
            TransNotFoundForm->AddTranslationRow(row[0], row[1], row[2]);
        m_pendingReports.clear();
    }
    TransNotFoundForm->AddTranslationRow(formName, ownerName, controlName);
}
