// TWWizardCreateProject: "Новый проект", the wizard every new card is made with — a plain card of two
// pages, a folded card of four, or a card from a template whose photos the user may replace and whose
// greeting texts he may fill — ending with the page format. The format last used for each kind of card
// is kept in the per-user settings.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/wizard/last_page_formats.h"
#include "dialogs/page_format/page_format_values.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class TGR32_CoreProject;
class TGR32_PictureLayer;
class TGR32_TextLayer;
class TGR32_VyxProjectView;
class TManagerFolder;
class TManagerPagePreset;
class TManagerPreset;

namespace velmino {

class HintWindow;
class PagePreview;
class ThumbnailLoader;
class TWProgressBar;
class UserDialogs;

class TWWizardCreateProject : public QDialog {
  Q_OBJECT

 public:
  enum Step { StepKind = 0, StepTemplate = 1, StepPhoto = 2, StepText = 3, StepFormat = 4 };
  enum Mode { ModeNone = 0, ModePlain = 1, ModeFolded = 2, ModeTemplate = 3 };
  // A greeting from the catalogue; empty when none was chosen.
  using GreetingSource = std::function<QString(QWidget* Parent)>;

  // The last-used formats are read from SettingsFile now and written back when the wizard ends.
  TWWizardCreateProject(TManagerFolder& Folders, TManagerPreset& Presets, UserDialogs& Dialogs,
                        const QString& SettingsFile, QWidget* Parent = nullptr);
  ~TWWizardCreateProject() override;

  // Runs the wizard modally; true when the user finished and Project was replaced by the new card.
  bool ExecuteShow(TGR32_CoreProject& Project);
  // The first tab, shown without waiting (ExecuteShow's start; tests drive the wizard from here).
  void begin(TGR32_CoreProject& Project);
  void setGreetingSource(GreetingSource Source) { FGreetings = std::move(Source); }
  // Render progress and the "Создание нового проекта" window while the card is made; may be none.
  void setProgress(TWProgressBar* Progress) { FProgress = Progress; }

  int step() const { return FStep; }
  int mode() const { return FMode; }
  // Enables "Далее" and "Готово" and shows the hint for the tab on show (the validation timer's work).
  void validate();
  ThumbnailLoader& thumbnailLoader() const { return *FLoader; }
  TGR32_VyxProjectView& templateProject() const { return *FProject; }
  const LastPageFormats& lastFormats() const { return FLast; }

 private:
  // The first tab and no kind chosen, for Project.
  void restart(TGR32_CoreProject& Project);
  QWidget* buildKindTab();
  QWidget* buildTemplateTab();
  QWidget* buildPhotoTab();
  QWidget* buildTextTab();
  QWidget* buildFormatTab();
  QWidget* buildButtons();

  void chooseMode(int Mode);
  void nextStep();
  void previousStep();
  void showStep(int Index);
  void stepChosen(int Index);

  void fillGroups();
  void groupChosen(int Row);
  void fillThumbnails();
  void thumbnailLoaded(int Index, const QImage& Image);
  QString chosenTemplate() const;
  void loadTemplate();

  bool fillPhotos();
  void replacePhoto(QListWidgetItem* Item);
  void restorePhoto(QListWidgetItem* Item);
  void photoMenu(const QPoint& Position);

  bool fillTexts();
  void textEdited(int Field, const QString& Text);

  void fillFormats();
  void refreshFormatFields();
  void formatChosen(int Index);
  void unitsChosen(int Index);
  void sideEdited();
  void qualityOrOrientationChosen();
  void editFormats();
  PageFormatShown& last();
  const TManagerPagePreset* presetAt(int Index) const;
  int matchingFormat() const;
  void showFormat(const PageFormatShown& Shown);
  bool validSide(QLineEdit* Edit) const;
  PageFormatChoice shownChoice() const;
  void updatePreview();
  void finish();
  void buildCard(TGR32_CoreProject& Project);

  TManagerFolder& FFolders;
  TManagerPreset& FPresets;
  UserDialogs& FDialogs;
  QString FSettingsFile;
  GreetingSource FGreetings;
  TWProgressBar* FProgress = nullptr;
  TGR32_CoreProject* FMain = nullptr;
  std::unique_ptr<TGR32_VyxProjectView> FProject;
  LastPageFormats FLast;

  int FStep = StepKind;
  int FMode = ModeNone;
  int FLastPageGroup = 0;
  TGR32_PageFormatUnits FUnits = pfuPx;
  bool FQuiet = false;

  QTabWidget* FTabs = nullptr;
  QTimer* FValidator = nullptr;
  HintWindow* FHint = nullptr;
  QPushButton* FBack = nullptr;
  QPushButton* FNext = nullptr;
  QPushButton* FDone = nullptr;

  QListWidget* FGroups = nullptr;
  QButtonGroup* FKinds = nullptr;
  QListWidget* FThumbs = nullptr;
  ThumbnailLoader* FLoader = nullptr;

  QListWidget* FPhotos = nullptr;
  struct BoundPhoto {
    TGR32_PictureLayer* Layer;
    QString Original;
  };
  std::vector<BoundPhoto> FBoundPhotos;

  struct TextField {
    QWidget* Row = nullptr;
    QLineEdit* Line = nullptr;
    QPlainTextEdit* Box = nullptr;
    TGR32_TextLayer* Layer = nullptr;
  };
  std::array<TextField, 5> FTexts;
  QWidget* FTextRows = nullptr;

  QComboBox* FFormats = nullptr;
  QLineEdit* FWidth = nullptr;
  QLineEdit* FHeight = nullptr;
  QComboBox* FUnitList = nullptr;
  QComboBox* FQuality = nullptr;
  std::array<QRadioButton*, 2> FOrientation{};
  QLabel* FUnitLabel = nullptr;
  QLabel* FPaperHint = nullptr;
  PagePreview* FPreview = nullptr;
};

}  // namespace velmino
