// Stand-ins for operations whose own topics are not built yet. Each does the
// least its callers here need and goes when its topic arrives:
// - the verses action ReactionOnF6Execute (its key and menu item run it),
//   without the Text page's text change and the plug-in page's item list.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

// The Bible page's branch as the action has it: the verse list takes the
// focus, its caret row is selected and the verse click builds the preview
// again. On the Text page the text edit takes the focus.
void TMainForm::ReactionOnF6Execute()
{
    switch (MainPageControl->currentIndex()) {
    case 0: {
        if (LBVerse->isVisible() && LBVerse->isEnabled())
            LBVerse->setFocus();
        if (LBVerse->count() == 0)
            return;
        TNavListBox *verses = navList(LBVerse);
        const int row = qMax(LBVerse->currentRow(), 0);
        verses->SetItemIndex(row);
        verses->SetSelected(row, true);
        LBVerseClick();
        break;
    }
    case 1:
        MText->setFocus();
        break;
    default:
        break;
    }
}
