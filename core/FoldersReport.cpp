// The start-up box for a data folder that could not be made. It lives apart
// from the folders themselves so that the programs that use them and show no
// window (the sample songbook writer) link without widgets.
#include "core/FoldersUnit.h"

#include "platform/MessageBoxUnit.h"

#include <QDir>

namespace {

// Shown before any language is loaded; language files would live in the
// very folder that is missing.
const char *const DataFolderErrorText =
    "Не удалось создать папку данных программы:\n%1\n\n%2\n\n"
    "Настройки, языки, шаблоны и установленные модули не будут сохранены.";

} // namespace

void ReportDataFolderError()
{
    const QString error = DataFolderError();
    if (error.isEmpty())
        return;
    ShowMessageBox(QString::fromUtf8(DataFolderErrorText).arg(QDir::toNativeSeparators(DataFolder), error),
                   ApplicationTitle(), MsgIcon::Error, MsgButtons::OK);
}
