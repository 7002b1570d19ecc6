// The translation editor's web translation: one request per text through the
// service configured in the settings, for the selected row, the selected
// message, or every empty translation of the window until Stop.
#include "translation/LocalizeTranslateUnit.h"

#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"
#include "translation/TranslTextsUnit.h"
#include "translation/WebTranslateUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTreeWidget>

#include <exception>

// Calls nest, and the outermost pair alone changes the window. A bulk run takes m_webBusy from 0
// to 1 and disables the commands; each text inside it goes 1 to 2 and back to 1 and returns early;
// the final call reaches 0 and enables them. Each call with true therefore needs its matching call
// with false.
void TLocalizeTranslateForm::setWebBusy(bool busy)
{
    if (busy ? m_webBusy++ > 0 : --m_webBusy > 0)
        return;
    // The lists, edits and buttons of every page, the pages themselves, the
    // tool bar but Stop, Esc and Ctrl+S: nothing may select, rebuild or free
    // a row while a translation is on its way to it.
    if (busy) {
        // Remembered because a combo box may already be disabled for another reason; restoring it
        // blindly would enable it after a request.
        m_langListEnabled = CBLangList->isEnabled();
        m_formsSelectEnabled = CBFormsSelect->isEnabled();
    }
    m_commands->setEnabled(!busy);
    CBLangList->setEnabled(!busy && m_langListEnabled);
    CBFormsSelect->setEnabled(!busy && m_formsSelectEnabled);
    PageControl->setEnabled(!busy);
}

bool TLocalizeTranslateForm::TranslationEditUsable(const QLineEdit *edit) const
{
    // PageControl is disabled while the web works, so isEnabled() would be false for edits on its
    // pages. isEnabledTo leaves PageControl's own state out and tells whether the edit itself was
    // switched off.
    return edit->isEnabledTo(PageControl);
}

QString TLocalizeTranslateForm::WebTargetCode() const
{
    const TClassesList<TSetItem> &languages = m_editedLanguage->Languages();
    const int chosen = CBLangList->currentIndex();
    // The combo box index is used directly as an index into Languages(), so both must keep the
    // same order. With nothing chosen the index is -1 and the code is empty.
    return chosen >= 0 && chosen < languages.Count() ? WebLanguageCode(languages[chosen]->Stem) : QString();
}

bool TLocalizeTranslateForm::WebTranslate(const QString &text, const QString &source, int templateIndex,
                                          QString &error, QString &result, const QString &target)
{
    result.clear();
    error.clear();
    // A second call while a request is still running is refused here, before the busy count is
    // touched.
    TReentryGuard guard(m_webRequesting);
    if (!guard) {
        error = TranslateWebErrors.value(weAccess);
        return false;
    }
    setWebBusy(true);
    // Undoes the busy count on each way out, including an exception.
    const auto idle = qScopeGuard([this] { setWebBusy(false); });
    bool translated = false;
    // Declared outside the try block because the error text is cleaned of this URL at the end,
    // also after an exception.
    QString url;
    try {
        // 1. A caption's accelerator mark is no word.
        QString sent = text;
        // "&Open" is sent as "Open", and the mark is put before the translation again. An "&"
        // further inside the text is not removed here.
        const bool accelerator = sent.startsWith(QLatin1Char('&'));
        if (accelerator)
            sent.remove(0, 1);
        // 2. to 5.
        if (templateIndex >= 0 && templateIndex < m_urlTemplates.size()) {
            // The values go in as key, text and language pair; source "ru" with target "en" makes
            // "ru-en". A template index out of range skips this block, leaves the error empty and
            // so ends with the access error.
            if (!FillUrlTemplate(m_urlTemplates[templateIndex],
                                 {m_webTranslateKey, WebRequestText(sent), source + QLatin1Char('-') + target}, url)) {
                error = TranslateWebErrors.value(weBadTemplate);
            } else {
                // 6. and 7. Whatever the status, an answer is read as one.
                const TWebReply reply = WebGet(url, m_webTimeoutMs);
                if (reply.answered) {
                    // Set in advance and cleared after a successful parse, so an over-long reply
                    // and an unreadable one both keep this error.
                    error = TranslateWebErrors.value(weBadReply);
                    QString translation;
                    if (!reply.tooLong && ParseWebReply(reply.body, translation)) {
                        result = (accelerator ? QStringLiteral("&") : QString()) + WebReplyText(translation);
                        error.clear();
                        translated = true;
                    }
                } else {
                    error = reply.timedOut ? TranslateWebErrors.value(weTimeout) : reply.error;
                }
            }
        }
    } catch (const std::exception &e) {
        // The exception may come after the result was assigned; a false return must leave none.
        result.clear();
        translated = false;
        error = QString::fromLocal8Bit(e.what());
    }
    // 9. Nothing said why.
    if (!translated && error.isEmpty())
        error = TranslateWebErrors.value(weAccess);
    // The key is a secret: an error shows neither it nor the URL's query.
    error = HideUrlSecrets(error, url, m_webTranslateKey);
    return translated;
}

void TLocalizeTranslateForm::ShowWebError(const QString &error)
{
    if (!error.isEmpty())
        ShowMessageBox(error, TranslateWebErrors.value(weAccess), MsgIcon::Error, MsgButtons::OK, this);
}

void TLocalizeTranslateForm::PngSBWebTranslateClick()
{
    const QString target = WebTargetCode();
    QString error, result;
    // Unlike the bulk command, this replaces a translation that is already there.
    if (TranslationEditUsable(EObjCaptionTransl)
        && WebTranslate(EObjCaption->text(), WebSourceLanguage, 0, error, result, target))
        SetTranslationText(EObjCaptionTransl, result);
    // WebTranslate clears the error as it starts, so the hint must not be tried after the caption
    // failed, or that failure would be lost.
    if (TranslationEditUsable(EObjHintTransl) && error.isEmpty()
        && WebTranslate(EObjHint->text(), WebSourceLanguage, 0, error, result, target))
        SetTranslationText(EObjHintTransl, result);
    ShowWebError(error);
}

void TLocalizeTranslateForm::TBWebTranslateAllClick()
{
    // 1.
    if (IsWebTranslating() || !confirmBulk(TBWebTranslateAll))
        return;
    QString error;
    {
        // 2.
        setWebBusy(true);
        const auto idle = qScopeGuard([this] { setWebBusy(false); });
        TBWebTranslateAll->setVisible(false);
        TBWebTranslateStop->setVisible(true);
        // A Stop from an earlier run leaves the flag set, which would end this run before its
        // first row.
        m_webStop = false;
        PageControl->setCurrentWidget(TSObjs);
        const QString target = WebTargetCode();
        // Both lambdas share the error by reference: a failed text makes this true, and no further
        // row is started.
        const auto stopped = [&] { return m_webStop || !error.isEmpty(); };
        const auto translate = [&](QLineEdit *edit, const QLineEdit *original) {
            QString result;
            if (WebTranslate(original->text(), WebSourceLanguage, 0, error, result, target))
                SetTranslationText(edit, result);
        };
        // 3. Only empty translations; the selection fills the edits.
        forEachRow(
            LVObjects,
            [&] {
                // Lets a waiting click on Stop be handled. The flag is read before the next row,
                // so the current row is still finished.
                ProcessMessages();
                if (TranslationEditUsable(EObjCaptionTransl) && EObjCaptionTransl->text().isEmpty())
                    translate(EObjCaptionTransl, EObjCaption);
                ProcessMessages();
                if (TranslationEditUsable(EObjHintTransl) && error.isEmpty() && EObjHintTransl->text().isEmpty())
                    translate(EObjHintTransl, EObjHint);
                ProcessMessages();
            },
            stopped);
        // 4.
        for (TTranslTextsFrame *page : m_pages) {
            if (stopped())
                break;
            // The frame sits inside its tab page, so the tab to show is the frame's parent.
            PageControl->setCurrentWidget(page->parentWidget());
            // The error is empty whenever this is reached, so the assignment overwrites nothing.
            error = WebTranslatePage(page, target);
        }
    }
    // 5. and 6.
    ShowWebError(error);
    TBWebTranslateAll->setVisible(true);
    TBWebTranslateStop->setVisible(false);
}

QString TLocalizeTranslateForm::WebTranslatePage(TTranslTextsFrame *page, const QString &target)
{
    QString error;
    // Relies on the selection of each row filling EText and ETextTransl. Rows with a translation
    // or an empty original are passed over, and a failed text leaves its row as it was.
    forEachRow(
        page->LVTexts,
        [&] {
            ProcessMessages();
            QString result;
            if (TranslationEditUsable(page->ETextTransl) && page->ETextTransl->text().isEmpty()
                && WebTranslate(page->EText->text(), WebSourceLanguage, 0, error, result, target))
                page->SetTranslationText(result);
            ProcessMessages();
        },
        [&] { return m_webStop || !error.isEmpty(); });
    return error;
}

void TLocalizeTranslateForm::TBWebTranslateStopClick()
{
    // The request in progress is not cancelled; if it succeeds its translation is still stored,
    // and the loops end before their next row.
    m_webStop = true;
}
