// The window half of the language engine: recording a window's built-in
// texts and applying a language to its controls, menus and file dialogs.
#include "core/ControlClassesUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TextNotFoundUnit.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QSignalBlocker>

namespace {

// A translated value given to a tool button or menu item: the text and, when
// the value has one, the hint. False when the language has no value.
bool applyToAction(QAction *action, const QStringList &texts)
{
    // Returning false before anything is touched lets ApplyToMenuItem still test the item's old
    // text when it decides whether to report it.
    if (texts.isEmpty())
        return false;
    // An empty first text belongs to a value that carries only a hint; the item keeps the text it
    // has.
    if (!texts[0].isEmpty())
        action->setText(texts[0]);
    if (texts.size() > 1)
        action->setToolTip(TLocalize::DecodeLineBreaks(texts[1]));
    return true;
}

} // namespace

const TDelimitedText &ItemListParser()
{
    // Built on the first call and shared from then on. Recording joins combo box entries with it
    // and applying splits them with it, so both sides must keep using this parser and not the
    // engine's own.
    static const TDelimitedText parser(QLatin1Char(','), QLatin1Char('"'));
    return parser;
}

bool TLocalize::IsExcludedName(const QString &key, const QStringList *names)
{
    if (!names)
        return false;
    for (const QString &name : *names) {
        // EndOfMessages closes the list: names placed after it are not compared and so exclude
        // nothing.
        if (name == EndOfMessages)
            break;
        if (name == key)
            return true;
    }
    return false;
}

// Works in two steps: the built-in texts are recorded on the first call for a form name, then the
// language's section is applied. The record has to come first, since applying overwrites the texts
// in the controls.
void TLocalize::LocalizeForm(QWidget *form, const QStringList *skip)
{
    if (!form)
        return;
    const QString name = form->objectName();
    TValueList *originals = FindList(FOriginals, name, true);
    // An empty value under the form's own name means nothing has been recorded yet. On later calls
    // the controls may already hold translated texts, which must not be taken for the built-in
    // ones.
    if (originals->Value(name).isEmpty()) {
        QString caption = IsForm(form) ? form->windowTitle() : QString();
        // The placeholder keeps the stored value from being empty, so that a form without a title
        // still counts as recorded next time.
        if (caption.isEmpty())
            caption = QStringLiteral("_");
        originals->Add(name, FParser.Join({caption}));
        CaptureControls(form, *originals, skip, QString());
    }

    const TValueList *section = FindList(FSections, name, false);
    // Without a section there is one report for the whole form instead of one for each control,
    // and the controls keep their texts.
    if (!section) {
        ReportUntranslated(name, QString(), QStringLiteral("Form category not found"));
        return;
    }
    // Calls can nest: a report made while this form is being translated may build the report
    // window, which localises itself. The earlier form is put back at the end so that further
    // reports name the right one.
    QObject *previous = FCurrentForm;
    FCurrentForm = form;
    const QStringList texts = FParser.Split(section->Value(name));
    if (!texts.isEmpty()) {
        if (!texts[0].isEmpty())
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
    // One text means no hint, two mean caption and hint; the applying side tells them apart by
    // testing for more than one text.
    if (hint.isEmpty())
        return parser.Join({caption});
    return parser.Join({caption, TLocalize::EncodeLineBreaks(hint)});
}

// Writes the texts met on a walk into the target list. It holds references to the engine, its
// parser and the target, so it must not outlive them; CaptureControls makes one for a single walk.
class TCaptureWalker : public TControlWalker
{
public:
    TCaptureWalker(TLocalize &engine, TValueList &target, const QStringList *skip)
        : m_engine(engine), m_parser(engine.Parser()), m_target(target), m_skip(skip)
    {
    }

protected:
    // The same test as in TApplyWalker, so one skip list leaves out the same keys when recording
    // and when applying.
    bool Skip(const QString &key) override { return TLocalize::IsExcludedName(key, m_skip); }

    void Text(const TTextKey &key, QWidget *) override
    {
        switch (key.Kind) {
        case TTextKind::Caption:
        case TTextKind::PageCaption:
            recordCaption(key.Key, key.Name, TextKeyCaption(key), TextKeyHint(key));
            break;
        // Stored with an empty caption in front, which puts the hint in second place, where the
        // applying side looks for it.
        case TTextKind::Hint:
            if (!TextKeyHint(key).isEmpty())
                m_target.Add(key.Key, captionValue(m_parser, QString(), TextKeyHint(key)));
            break;
        case TTextKind::Field:
            // Always, and always as two texts.
            m_target.Add(key.Key, m_parser.Join({TextKeyCaption(key), TLocalize::EncodeLineBreaks(TextKeyHint(key))}));
            break;
        case TTextKind::ItemList: {
            // The cast is unchecked: a key of kind ItemList must carry a QComboBox as its control.
            const auto *combo = static_cast<const QComboBox *>(key.Control);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            m_target.Add(key.Key, ItemListParser().Join(items));
            break;
        }
        case TTextKind::Item:
        case TTextKind::Column:
            if (!TextKeyCaption(key).isEmpty())
                m_target.Add(key.Key, m_parser.Join({TextKeyCaption(key)}));
            break;
        // Nothing is recorded for a marked panel; only the applying side looks at it, to report
        // it.
        case TTextKind::MarkedPanel:
        case TTextKind::None:
            break;
        }
    }

    void Component(TComponentClass cls, QObject *component, const QString &prefix, QWidget *) override
    {
        if (cls == TComponentClass::OpenDialog) {
            // A file dialog has just its window title recorded, even when that is empty.
            m_target.Add(prefix + component->objectName(),
                         m_parser.Join({static_cast<QFileDialog *>(component)->windowTitle()}));
            return;
        }
        for (QAction *item : MenuItems(component))
            m_engine.CaptureMenuItem(item, m_target, prefix);
    }

private:
    // The usual rule: recorded when the caption says something other than
    // the name, or there is a hint.
    void recordCaption(const QString &key, const QString &name, const QString &caption, const QString &hint)
    {
        // A control named Button1 with the caption "Button1" and no hint is left out; with the
        // caption "Open", or with any hint, it is recorded.
        if ((!caption.isEmpty() && caption != name) || !hint.isEmpty())
            m_target.Add(key, captionValue(m_parser, caption, hint));
    }

    TLocalize &m_engine;
    const TDelimitedText &m_parser;
    TValueList &m_target;
    const QStringList *m_skip;
};

} // namespace

void TLocalize::CaptureControls(QWidget *container, TValueList &target, const QStringList *skip,
                                const QString &prefix)
{
    TCaptureWalker(*this, target, skip).Walk(container, prefix);
}

// Goes down into submenus by calling itself. The prefix stays the same at every depth and the
// parent's name is not added, so two items of the same name under one prefix share a key.
// ApplyToMenuItem builds its keys the same way, and the two must change together.
void TLocalize::CaptureMenuItem(QAction *item, TValueList &target, const QString &prefix)
{
    if (!item || item->isSeparator())
        return;
    // Unlike a control's caption, an item's text is recorded even when it is empty or equal to its
    // name.
    target.Add(prefix + item->objectName(), captionValue(FParser, item->text(), ActionHint(item)));
    if (QMenu *menu = item->menu())
        for (QAction *sub : menu->actions())
            CaptureMenuItem(sub, target, prefix);
}

// --- applying ---

namespace {

// The counterpart of TCaptureWalker: looks up each key in the language's section and writes the
// value into the control, or reports the control when there is none. Texts without a translation
// are left as they are.
class TApplyWalker : public TControlWalker
{
public:
    TApplyWalker(TLocalize &engine, const TValueList &section, const QStringList *skip)
        : m_engine(engine), m_parser(engine.Parser()), m_section(section), m_skip(skip)
    {
    }

protected:
    bool Skip(const QString &key) override { return TLocalize::IsExcludedName(key, m_skip); }

    void Text(const TTextKey &key, QWidget *owner) override
    {
        switch (key.Kind) {
        case TTextKind::Caption:
        case TTextKind::PageCaption:
        case TTextKind::Field:
            applyOrReport(key, owner);
            break;
        case TTextKind::Hint: {
            // The hint alone is translated.
            const QStringList texts = textsOf(key.Key);
            // A value with a single text has no hint: nothing is set, and nothing is reported
            // either, since the language does know the key.
            if (texts.size() > 1)
                SetTextKeyHint(key, TLocalize::DecodeLineBreaks(texts[1]));
            else if (texts.isEmpty() && !TextKeyHint(key).isEmpty())
                report(owner, key.Name);
            break;
        }
        case TTextKind::MarkedPanel:
            // A panel with the border marker keeps its texts, but counts as
            // untranslated when the language has nothing for it.
            if (textsOf(key.Key).isEmpty() && !TextKeyCaption(key).isEmpty())
                report(owner, key.Name);
            break;
        case TTextKind::Item: {
            // The hint is ignored; a missing item is reported whatever its text.
            const QStringList texts = textsOf(key.Key);
            if (texts.isEmpty())
                report(owner, key.Name);
            else if (!texts[0].isEmpty())
                SetTextKeyCaption(key, texts[0]);
            break;
        }
        case TTextKind::Column: {
            const QStringList texts = textsOf(key.Key);
            // value(0) gives an empty string for an empty list, so a column without a translation
            // passes quietly, with no report.
            if (!texts.value(0).isEmpty())
                SetTextKeyCaption(key, texts[0]);
            break;
        }
        case TTextKind::ItemList: {
            const QString value = m_section.Value(key.Key);
            // Leaving here keeps the old entries; going on would empty the combo box.
            if (value.isEmpty()) {
                report(owner, key.Name);
                break;
            }
            auto *combo = static_cast<QComboBox *>(key.Control);
            // Clearing and refilling change the current index and would run the handlers as if the
            // operator had chosen something.
            const QSignalBlocker quiet(combo);
            // The chosen entry stays chosen in the new language.
            const int current = combo->currentIndex();
            combo->clear();
            combo->addItems(ItemListParser().Split(value));
            // The choice is kept by position. Entry 2 of five stays entry 2, but in a new list of
            // two entries it becomes -1, no choice. An earlier -1 is set again too, because
            // filling an empty combo box may select its first entry.
            combo->setCurrentIndex(current < combo->count() ? current : -1);
            break;
        }
        case TTextKind::None:
            break;
        }
    }

    void Component(TComponentClass cls, QObject *component, const QString &prefix, QWidget *owner) override
    {
        if (cls == TComponentClass::OpenDialog) {
            auto *dialog = static_cast<QFileDialog *>(component);
            // The key must match the one recorded by TCaptureWalker::Component: prefix and object
            // name.
            const QStringList texts = textsOf(prefix + dialog->objectName());
            if (texts.isEmpty()) {
                if (!dialog->windowTitle().isEmpty())
                    report(owner, dialog->objectName());
            } else if (!texts[0].isEmpty()) {
                dialog->setWindowTitle(texts[0]);
            }
            return;
        }
        for (QAction *item : MenuItems(component))
            m_engine.ApplyToMenuItem(item, m_section, prefix);
    }

private:
    // Callers take an empty list to mean that the language has no value for the key.
    QStringList textsOf(const QString &key) const { return m_parser.Split(m_section.Value(key)); }

    // The caption value: caption and hint; reported when the language lacks
    // it and there is a caption to translate. A hint translated alone comes
    // with an empty caption, which leaves the caption as it is.
    void applyOrReport(const TTextKey &key, const QWidget *owner)
    {
        const QStringList texts = textsOf(key.Key);
        if (texts.isEmpty()) {
            // A control with nothing to translate is not worth a report.
            if (!TextKeyCaption(key).isEmpty())
                report(owner, key.Name);
            return;
        }
        if (!texts[0].isEmpty())
            SetTextKeyCaption(key, texts[0]);
        if (texts.size() > 1)
            SetTextKeyHint(key, TLocalize::DecodeLineBreaks(texts[1]));
    }

    // The form's name comes from the engine's current form, which LocalizeForm sets for the length
    // of its walk; a missing form or owner is reported as an empty name.
    void report(const QWidget *owner, const QString &control)
    {
        const QObject *form = m_engine.CurrentForm();
        m_engine.ReportUntranslated(form ? form->objectName() : QString(), owner ? owner->objectName() : QString(),
                                    control);
    }

    TLocalize &m_engine;
    const TDelimitedText &m_parser;
    const TValueList &m_section;
    const QStringList *m_skip;
};

} // namespace

// The section must come from the language now being applied and stay alive for the whole walk,
// since the walker only refers to it.
void TLocalize::ApplyToControls(QWidget *container, const TValueList &section, const QStringList *skip,
                                const QString &prefix)
{
    TApplyWalker(*this, section, skip).Walk(container, prefix);
}

void TLocalize::ApplyToMenuItem(QAction *item, const TValueList &section, const QString &prefix,
                                const QString &parentName)
{
    if (!item || item->isSeparator())
        return;
    // The order matters: applyToAction has to run for every item, and only when it finds no value
    // is the text tested, so that an item without text is not reported.
    if (!applyToAction(item, FParser.Split(section.Value(prefix + item->objectName()))) && !item->text().isEmpty())
        ReportUntranslated(FCurrentForm ? FCurrentForm->objectName() : QString(), parentName, item->objectName());
    if (QMenu *menu = item->menu())
        for (QAction *sub : menu->actions())
            ApplyToMenuItem(sub, section, prefix, item->objectName());
}

// --- the report window ---

void TLocalize::ReportUntranslated(const QString &formName, const QString &ownerName, const QString &controlName)
{
    // With reporting switched off the window is not even created.
    if (!FReportUntranslated)
        return;
    // The window is made on the first report and then shared by all engines through
    // TransNotFoundForm.
    if (!TransNotFoundForm) {
        // The window localises itself while it is built; what that reports
        // goes into it once it stands, before this row.
        if (m_creatingReport) {
            // Three texts in the order form, owner, control; the loop that empties the queue reads
            // them by position.
            m_pendingReports.append({formName, ownerName, controlName});
            return;
        }
        // Must be set before the constructor runs: a report coming from inside it would otherwise
        // start building a second window, and so on without end.
        m_creatingReport = true;
        TTextNotFoundForm *window = nullptr;
        try {
            window = new TTextNotFoundForm(TTextNotFoundForm::TranslNotFound);
        } catch (...) {
            // A failed construction leaves the engine as it was: a later report may try again, and
            // rows queued by the failed window do not turn up in the next one.
            m_creatingReport = false;
            m_pendingReports.clear();
            throw;
        }
        m_creatingReport = false;
        if (TransNotFoundForm)
            delete window; // another engine made one meanwhile
        else
            TransNotFoundForm = window;
        // Runs only after TransNotFoundForm is set, whichever engine's window it holds, so the
        // queued rows go into the window that stays.
        for (const QStringList &row : std::as_const(m_pendingReports))
            TransNotFoundForm->AddTranslationRow(row[0], row[1], row[2]);
        // Emptied so that the same rows are not added again should the window have to be made
        // anew.
        m_pendingReports.clear();
    }
    TransNotFoundForm->AddTranslationRow(formName, ownerName, controlName);
}
