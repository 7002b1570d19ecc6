#pragma once
// The search panel's own controls as the tests read them: found by the names
// the language files address them by, the results through the list they
// hold. The panel keeps them to itself; the window reaches it through its
// interface only.
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>

class SearchPanelProbe
{
public:
    explicit SearchPanelProbe(const TSearchPanel *panel) : m_panel(panel) {}

    QLineEdit *box() const { return m_panel->SearchBox(); }
    QToolButton *toggle() const { return child<QToolButton>("SBSearchToggle"); }
    QStackedWidget *notebook() const { return child<QStackedWidget>("NotebookSearch"); }
    QProgressBar *progress() const { return child<QProgressBar>("PBCreaIDX"); }
    TSplitterBar *splitter() const { return m_panel->SplitterTransSearch; }
    // The results under the verse list: the panel that holds the result list.
    TSearchResultsPanel *results() const
    {
        return static_cast<TSearchResultsPanel *>(m_panel->ResultList()->parentWidget());
    }
    TVirtualListBox *list() const { return m_panel->ResultList(); }
    QLabel *count() const { return results()->LSearchResCount; }
    QToolButton *hide() const { return results()->SBHideSearchResult; }
    const QList<TReferenceEx> &hits() const { return results()->SearchHits; }
    QMenu *popup() const { return m_panel->ResultList()->PopupMenu; }
    QAction *addToPlan() const { return popup() ? popup()->findChild<QAction *>(QStringLiteral("N12")) : nullptr; }

private:
    template <typename T>
    T *child(const char *name) const
    {
        return m_panel->findChild<T *>(QLatin1String(name));
    }

    const TSearchPanel *m_panel;
};
