#pragma once
// The template designer ("Конструктор слайда"): a modal dialog that lists the
// slide templates and shows the chosen one on a scaled canvas (a slide surface
// in editor mode) with sample texts. Templates are created, saved, saved
// under a new name and deleted; their objects are added, copied, deleted,
// reordered, switched on and off per scene, and moved or resized with the
// canvas's handles; the entry animation plays on the canvas. The selected
// object's values are edited in the parameter and animation panels
// (ObjParamPanelUnit.h, ObjFXPanelUnit.h). The dialog reaches the main
// window only through OutScreenHost.
#include "output/DIBContainerUnit.h"
#include "output/SlideObjectsUnit.h"
#include "output/TemplatePicturesUnit.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFileDialog;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAdvTrackBar;
class TObjFXPanel;
class TObjParamPanel;
class TOutScreenForm;
class TPictureBox;
class TOutScreenSurface;
class TPanel;
class TRadioGroup;
class TRealTimer;
class TRealTimerAnimation;
struct TSlideParams;

// The designer's result when a template was saved under its own name; any
// other way of closing gives 1 (OK).
constexpr int mrTemplateSaved = 8;

// The designer's localisable texts ("TextMessages"), ended by "ENDOFMESSAGES".
extern QStringList DesignerTextMessages;
enum TDesignerMessage : int {
    dmSaveAsCaption = 0,      // "Сохранение шаблона"
    dmNewNamePrompt = 1,      // "Введите имя нового шаблона"
    dmTemplateExists = 2,     // "Шаблон существует. Перезаписать?"
    dmSaveCaption = 3,        // "Сохранение шаблона"
    dmFileNotFound = 4,       // "Не найден файл:"
    dmAttention = 5,          // "Внимание"
    dmFile = 6,               // "Файл"
    dmNotPicture = 7,         // "не изображение"
    dmFileExists = 8,         // "существует\nПереписать?"
    dmFileExistsCaption = 9,  // "Файл существует"
    dmNone = 10,              // "Нет": item 0 of the picture boxes
    dmTemplateModified = 11,  // "Шаблон изменен. Сохранить?"
    dmNewCaption = 12,        // "Создание шаблона"
    dmDeleteQuestion = 13,    // "Действительно удалить шаблон слайда:"
    dmDeleteCaption = 14,     // "Удаление шаблона слайда"
    dmCopyFailed = 15,        // files of a template that could not be copied
    dmBadFileName = 16,       // a picture whose name cannot be a template's file name
    dmAllPictures = 17,       // "Все Изображения": the picture chooser's types
    dmJpegPictures = 18,      // "JPEG-Изображение"
    dmPngPictures = 19,       // "PNG-Изображение"
};
// The entry of DesignerTextMessages; empty when the table is shorter.
QString DesignerText(TDesignerMessage entry);
// The captions of the move-in directions (0..9), of the horizontal and
// vertical alignment boxes, of the scene box, and of the object list's
// "Сцены" column (by EnableParamsVariant); each ends with "ENDOFMESSAGES".
extern QStringList FXDirectText;
extern QStringList AlignXText;
extern QStringList AlignYObjText;
extern QStringList AlignYText;
extern QStringList PersonalizeText;
extern QStringList TemplateVariantName;

// The parameter set a new object of the type starts with: its place and size
// by type, enabled, opacity and start opacity 255, no animation, all else 0.
TSpriteParam NewSlideObjectParams(int type);

// Copies every plain file of one template folder into another (created when
// missing), each written atomically over what is there; links and folders
// are left out. The files that could not be copied, each with the reason.
QStringList CopyTemplateFiles(const QString &fromFolder, const QString &toFolder);
// A template saved under a new name takes the pictures of the one it was
// made from: the folder of `newName` is created and, when `oldName` names an
// existing template folder other than that one (not the same folder under
// another spelling), its files are copied as above. The files that failed.
QStringList CopyTemplatePictures(const QString &oldName, const QString &newName);
// Names the files that could not be copied in one warning; nothing when none failed.
void ReportTemplateCopyFailures(const QStringList &failed, QWidget *parent);

// What the designer does to its canvas without needing its window, so that a
// template's way through the designer can be tried without one.
// The template `name` onto the canvas for editing: the style given (the
// Bible mode's; none keeps the canvas's), the template's objects and pictures
// into `images` (none at all when the file does not read, so that nothing of
// the template shown before is saved under its name), their colours and the
// parameter set shown.
void LoadDesignerTemplate(TOutScreenSurface &canvas, TDIBImageList *images, const QString &name,
                          const TSlideParams *style);
// The canvas laid out again: the font size limits, the objects and their
// animation, the sample texts with the quotation's first page, the objects at rest.
void LayOutDesignerCanvas(TOutScreenSurface &canvas);
// The sample texts on the canvas, the quotation at that page.
void ShowDesignerSampleTexts(TOutScreenSurface &canvas, int page);

class TSlideConstructorForm : public QDialog
{
    Q_OBJECT
public:
    // The whole dialog: its controls and texts, the canvas with the sample
    // texts and the current mode's template. Nothing is shown.
    explicit TSlideConstructorForm(QWidget *parent = nullptr);
    // Stores the animation delay ("PreviewLatency").
    ~TSlideConstructorForm() override;

    // --- controls --------------------------------------------------------------
    QComboBox *JvCBSheme = nullptr; // the template names, sorted
    QToolButton *SBNewSheme = nullptr;
    QToolButton *SBSaveSheme = nullptr; // enabled exactly while the template is modified
    QToolButton *SBAddSheme = nullptr;  // save under a new name
    QToolButton *SBDelSheme = nullptr;
    QPushButton *BBAnimation = nullptr;
    TAdvTrackBar *JvTBLatency = nullptr; // the wait before the animation, 100 ms a step
    TRadioGroup *RGVariantShow = nullptr; // the scene the canvas shows and the panels edit
    TPanel *PreviewPanel = nullptr;       // holds the canvas
    // Rows in reverse list order (the top-most object first); the check box
    // is the object's Enabled in the shown scene.
    QTreeWidget *LVObjects = nullptr;
    QToolButton *SBObjAdd = nullptr;
    QMenu *JvPMObjAdd = nullptr; // one entry per type that can be added (its data)
    QToolButton *SBObjDel = nullptr;
    QToolButton *SBObjCopy = nullptr;
    QToolButton *SBObjUp = nullptr;
    QToolButton *SBObjDown = nullptr;
    TPictureBox *CBBackFile = nullptr;
    QToolButton *SBImportBackFile = nullptr;
    TObjParamPanel *PObjParam = nullptr;
    TObjFXPanel *PObjFX = nullptr;
    QAction *ActionCtrlF12 = nullptr;
    // Picks the pictures to import (several at once); AskPictureFiles shows it.
    QFileDialog *OpenPictureDialog = nullptr;

    // --- state -------------------------------------------------------------------
    // The canvas, owned.
    TOutScreenForm *Canvas = nullptr;
    // The object shown in the panels, or none.
    TOutScrObjCoord *SelectedObject = nullptr;
    // The list view's change events are acted on (while the dialog is shown).
    bool ListEventsOn = false;
    // A number box is pushing its value into its track bar or up-down.
    bool ProgrammaticUpdate = false;
    // A combo box or track bar inside the parameter panel has the focus.
    bool WheelLock = false;
    // Control changes are the user's: only then do the panels write into the
    // object and mark the template modified.
    bool UserEdit = false;
    bool Modified() const { return m_modified; }
    void SetModified(bool value);
    // The panels' way to mark a change: only under user edit.
    void MarkModified();
    // 1, or 8 once a template was saved under its own name.
    int Result() const { return m_result; }
    // The pictures of the canvas's objects.
    TDIBImageList &Images() { return m_images; }
    // The template chosen in JvCBSheme; empty for none.
    QString TemplateName() const;
    // Asks for a template name (caption, prompt, the answer); false when
    // cancelled. An input box; tests put their answers here.
    std::function<bool(const QString &caption, const QString &prompt, QString &name)> AskTemplateName;
    // Asks for a colour, starting at the one given; false when cancelled.
    // The full colour dialog; tests put their answers here.
    std::function<bool(TColor &color)> AskColor;
    // Asks for the picture files to import (the dialog titled as given);
    // none when cancelled. OpenPictureDialog; tests put their answers here.
    std::function<QStringList(const QString &title)> AskPictureFiles;

    // --- handlers ------------------------------------------------------------------
    // Another template chosen: unsaved changes asked about first (Cancel
    // keeps the old one), then the new one loaded.
    void JvCBShemeChange();
    // The list's selection: the row's object selected on the canvas, or the
    // canvas selection cleared.
    void LVObjectsSelectItem();
    // A row's check box: the object's Enabled in the shown scene.
    void LVObjectsItemChecked(QTreeWidgetItem *item);
    // The add menu at the cursor, its entries for types of which the canvas
    // has one already disabled.
    void SBObjAddClick();
    void UpdateObjAddMenu();
    void AddObject(int type);
    void SBObjCopyClick();
    void SBObjDelClick();
    // Up: the object comes nearer the top (later in the canvas list).
    void SBObjUpClick();
    void SBObjDownClick();
    void RGVariantShowClick(int index);
    // The entry animation after the delay of JvTBLatency.
    void BBAnimationClick();
    void SBNewShemeClick();
    void SBSaveShemeClick();
    // True when the template was saved under the new name.
    bool SBAddShemeClick();
    void SBDelShemeClick();
    // Ctrl+F12: the translation editor on this dialog.
    void ActionCtrlF12Execute();

    // The question about unsaved changes ("Шаблон изменен. Сохранить?"):
    // Yes saves under ownName (empty: under a new name), No drops the
    // changes. False when cancelled or when the save failed.
    bool AskSaveChanges(const QString &ownName);
    // The canvas laid out again with the sample texts, its selection kept.
    void RefreshCanvas();
    // The sample texts on the canvas, the quotation at that page.
    void ShowSampleTexts(int page);
    // Both panels shown with the selected object's values; the modified
    // flag stays as it was.
    void ShowObjectParams();
    // The picture, mask and background boxes refilled from the template's
    // folder: item 0 "Нет", then its JPEG and PNG pictures (masks in the
    // mask box, the others in the picture box, all in the background box);
    // each box keeps the name it showed when the name is still there.
    void RefillPictureBoxes();
    // The object's row in the list shows its name and scenes again.
    void UpdateObjectRow(TOutScrObjCoord *obj);

    // The template's pictures. A picture, mask or background chosen in its
    // box is loaded from the template's folder (a missing file is named and
    // the previous choice stays); the imports take files in for the template
    // and choose the first one that arrived. Imported files reach the
    // template's folder only when it is saved (in the folder of the name it
    // is saved under); another template, or changes dropped, drop them too.
    // An import is a change of the template.
    void CBImageFileChange();
    void CBImageMaskFileChange();
    void CBBackFileChange();
    void SBImportImageFileClick();
    void SBImportMaskFileClick();
    void SBImportBackFileClick();

    // The canvas's events.
    void CanvasSelect(int index);
    void CanvasChanged(TOutScrObjCoord *obj);
    void CanvasDeselect();

    // Closing: refused when the question about unsaved changes is
    // cancelled; the result is Result().
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void CreateCanvas();
    void LocalizeMessages();
    // The picture chooser's types in the language of the interface.
    void setPictureTypes();
    void FillTemplateList();
    void SelectTemplate(const QString &name);
    // Loads the template chosen in JvCBSheme onto the canvas (none: save
    // and delete disabled, the canvas kept).
    void LoadSelectedTemplate();
    void FillObjectList(bool keepSelection);
    int RowOf(int index) const;
    TOutScrObjCoord *ObjectOfRow(int row) const;
    // A row chosen from code, acted on as the user's choice.
    void SelectRow(int row);
    // The row's object selected on the canvas (a free text, which has no
    // control there, by the list alone).
    void SelectRowObject(QTreeWidgetItem *row);
    void UpdateObjectButtons();
    void MoveSelectedObject(int step);
    // The selected picture object while the user edits and no picture or
    // mask choice is being applied (the choices must not run each other).
    TOutScrObjCoord *EditedPictureObject() const;
    // The object's picture item of Images(), or null.
    std::shared_ptr<TImage32> ObjectPicture(const TOutScrObjCoord *obj) const;
    // The picture object's Image loaded again into its picture item (1 x 1
    // and empty without one), without mask; false when it could not be
    // (a missing file is named).
    bool ReloadObjectPicture(TOutScrObjCoord *obj);
    // The mask box's choice applied to the picture object: none reloads the
    // picture without mask. False when nothing changed (a missing or
    // unreadable mask; the box then shows the object's mask again).
    bool ApplyMaskChoice(TOutScrObjCoord *obj);
    // The picture object's controls show its picture item again.
    void ObjectPictureChanged(TOutScrObjCoord *obj);
    void ShowFileNotFound(const QString &folder, const QString &name);
    // A picture of the template's folder by name; false when it is missing
    // (named in a message) or cannot be read (the loader says so).
    bool LoadFolderPicture(const QString &name, TImage32 &loaded);
    // Selects a name in a box without its handler (item 0 for none).
    static void SelectBoxName(QComboBox *box, const QString &name);
    void ImportPictures(QToolButton *button, TPictureBox *box, bool asMasks);
    bool CheckName(const QString &name, const QString &caption);
    bool ConfirmOverwrite(const QString &name);
    // Writes the surface's template; a failure is shown (file and reason).
    bool SaveSurface(TOutScreenSurface &surface, const QString &name);
    bool SaveUnderOwnName(const QString &name);
    void StartAnimation();

    // The picture of that name for the boxes: one imported since the last
    // save, else the template folder's; "" when neither has it.
    QString PicturePath(const QString &name) const;
    // The pictures imported since the last save join the folder of the
    // template saved as `name`; false when some could not (named in a message).
    bool StorePendingPictures(const QString &name);

    TDIBImageList m_images;
    // Pictures imported into the template shown, kept apart until it is saved.
    TPendingTemplatePictures m_pendingPictures;
    // The canvas's background when there is no main window.
    TDIBImageList m_ownBackground;
    std::unique_ptr<TRealTimer> m_timer;
    std::unique_ptr<TRealTimerAnimation> m_timerAnimation;
    QTimer m_animationDelay;
    QTreeWidgetItem *m_lastRow = nullptr;
    bool m_modified = false;
    int m_result = 1;
    int m_previousTemplate = -1;
    // A picture or mask choice is being applied.
    bool m_choosingPicture = false;
};

// The designer while it exists, else null.
extern TSlideConstructorForm *SlideConstructorForm;
