// The start-up box for a data folder that could not be made. It lives apart
// from the folders themselves so that the programs that use them and show no
// window (the sample songbook writer) link without widgets.
#include "core/FoldersUnit.h"

#include "platform/MessageBoxUnit.h"

#include <QDir>

namespace {

// Shown before any language is loaded; language files would live in the
// very folder that is missing or cannot be written.
const char *const DataFolderErrorText =
    "Не удалось создать папку данных программы:\n%1\n\n%2\n\n"
    "Настройки, языки, шаблоны и установленные модули не будут сохранены.";
const char *const DataFolderReadOnlyText =
    "В папку данных программы нельзя записать:\n%1\n\n%2\n\n"
    "Настройки, история и план не будут сохранены при выходе из программы, как и языки, шаблоны и "
    "установленные модули.";

} // namespace

void ReportDataFolderError()
{
    const QString error = DataFolderError();
    if (error.isEmpty())
        return;
    const char *text = DataFolderExists() ? DataFolderReadOnlyText : DataFolderErrorText;
    ShowMessageBox(QString::fromUtf8(text).arg(QDir::toNativeSeparators(DataFolder), error), ApplicationTitle(),
                   MsgIcon::Error, MsgButtons::OK);
}
