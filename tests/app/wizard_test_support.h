// The template library of the wizard and template tests: a group tree under the program's "Template"
// folder, a small format library, template files with a photo and tagged texts, and the answer to the
// next modal window.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "app_test_support.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "model/image_layer_picture.h"
#include "text_shapes/text_layer.h"

namespace velmino::test {

// "Template" with the groups "Праздники" (Holiday, the default) and "Дни рождения" (Birthday), "Image"
// with TwoPage.png, "Language" with a greetings catalogue; Root is the content root folder item.
inline void addLibraryFolders(TManagerFolder& Folders) {
  TManagerFolderItem* Root = Folders.Root();
  const auto kind = [Root](const char* Folder, std::initializer_list<std::pair<const char*, const char*>> Groups) {
    auto* Kind = new TManagerFolderItem(Root);
    Kind->SetFolder(QString::fromUtf8(Folder));
    Kind->SetCaption(QString::fromUtf8(Folder));
    bool First = true;
    for (const auto& [Caption, Name] : Groups) {
      auto* Group = new TManagerFolderItem(Kind);
      Group->SetCaption(QString::fromUtf8(Caption));
      Group->SetFolder(QString::fromUtf8(Name));
      Group->SetDefault(std::exchange(First, false));
    }
  };
  if (!Folders.GetItem(QStringLiteral("Template"))) kind("Template", {{"Праздники", "Holiday"}, {"Дни рождения", "Birthday"}});
  QImage TwoPage(40, 20, QImage::Format_RGB32);
  TwoPage.fill(QColor(200, 220, 255));
  QDir().mkpath(Folders.GetDefaultFolder(QStringLiteral("Image")));
  TwoPage.save(Folders.GetDefaultFolder(QStringLiteral("Image")) + "TwoPage.png");
}

// Units, resolutions, orientations and one named format per kind of card (group 0 plain, 1 folded).
inline void fillWizardPresets(TManagerPreset& Manager) {
  Manager.Clear();
  for (const auto& [Caption, Unit] : {std::pair{"пикс.", pfuPx}, {"мм", pfuMm}, {"см", pfuCm}}) {
    auto* Entry = new TManagerUnitsPreset(&Manager);
    Entry->SetCaption(QString::fromUtf8(Caption));
    Entry->SetValue(Unit);
  }
  for (const auto& [Caption, Dpi] : {std::pair{"96 dpi", 96.0f}, {"300 dpi", 300.0f}}) {
    auto* Entry = new TManagerQualityPreset(&Manager);
    Entry->SetCaption(QString::fromUtf8(Caption));
    Entry->SetValue(Dpi);
  }
  for (const auto& [Caption, Orientation] : {std::pair{"Альбомная", pfoLandscape}, {"Книжная", pfoPortrait}}) {
    auto* Entry = new TManagerOrientationPreset(&Manager);
    Entry->SetCaption(QString::fromUtf8(Caption));
    Entry->SetValue(Orientation);
  }
  const std::tuple<const char*, int, const char*, const char*, const char*> Pages[] = {
      {"A6", 0, "148", "105", "мм"}, {"Открытка со сгибом", 1, "105", "148", "мм"}};
  for (const auto& [Caption, Group, Width, Height, Units] : Pages) {
    auto* Preset = new TManagerPagePreset(&Manager);
    Preset->SetCaption(QString::fromUtf8(Caption));
    Preset->SetGroup(Group);
    Preset->SetWidth(QString::fromUtf8(Width));
    Preset->SetHeight(QString::fromUtf8(Height));
    Preset->SetUnits(QString::fromUtf8(Units));
    Preset->SetQuality(QStringLiteral("300 dpi"));
    Preset->SetOrientation(QStringLiteral("Альбомная"));
  }
}

// What a template of the library holds.
struct TemplateContent {
  int Pages = 2;
  bool Photo = true;
  QStringList Tags = {kTextTagTo, kTextTagContent};
};

// A picture file of Size filled with Colour.
inline QString writePicture(const QString& Path, QColor Colour, QSize Size = {64, 48}) {
  QImage Picture(Size, QImage::Format_RGB32);
  Picture.fill(Colour);
  EXPECT_TRUE(Picture.save(Path));
  return Path;
}

// A template file of 600 × 400 pixel pages at Path (".vtf") with its thumbnail beside it; its photo
// (on page 0) is PhotoFile; its text layers carry Content.Tags, each with the text "<tag> text".
inline void writeTemplateFile(const QString& Path, const TemplateContent& Content, const QString& PhotoFile) {
  TGR32_VyxProjectView Card;
  Card.SetCompanyName(QStringLiteral("Tavrin Software"));
  Card.SetProgramName(QStringLiteral("VelminoTemplateFixture"));
  Card.ClearTemp();
  for (int P = 0; P < Content.Pages; ++P) {
    auto* Page = new TGR32_CorePage(&Card.Pages());
    Page->PageFormat().SetWidth(600);
    Page->PageFormat().SetHeight(400);
  }
  TGR32_CorePage* First = Card.Pages().Items(0);
  if (Content.Photo) {
    auto* Picture = First->Layers().Add<TGR32_PictureLayer>();
    Picture->Picture().SetName(PhotoFile);
  }
  for (const QString& Tag : Content.Tags) {
    auto* Text = First->Layers().Add<TGR32_TextLayer>();
    Text->SetTag(Tag);
    Text->Text().SetText(Tag + QStringLiteral(" text"));
  }
  Card.SetActivePage(First);
  QDir().mkpath(QFileInfo(Path).absolutePath());
  ASSERT_TRUE(Card.Save(Path, false)) << Card.ErrorString().toStdString();
  writePicture(Path + ".jpg", Qt::darkGreen, {120, 80});
}

// Answers the next modal window of type D with Act once it shows (gives up after two seconds).
template <class D>
void answerModal(std::function<void(D&)> Act) {
  auto* Poll = new QTimer;
  auto Tries = std::make_shared<int>(0);
  QObject::connect(Poll, &QTimer::timeout, [Poll, Tries, Act] {
    auto* Window = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!Window && ++*Tries < 200) return;
    Poll->stop();
    Poll->deleteLater();
    if (!Window) {
      ADD_FAILURE() << "no modal " << D::staticMetaObject.className() << " showed";
      return;
    }
    Act(*Window);
    // A window the answer left open would block the test for good.
    if (Window->isVisible()) {
      ADD_FAILURE() << "the answered window is still open";
      Window->reject();
    }
  });
  Poll->start(10);
}

template <class T>
T* named(QWidget& Parent, const char* Name) {
  T* Found = Parent.findChild<T*>(QString::fromLatin1(Name));
  EXPECT_NE(Found, nullptr) << Name;
  return Found;
}

// Types into an edit as a person would (its edit handlers run).
inline void typeInto(QLineEdit* Edit, const QString& Text) {
  Edit->selectAll();
  Edit->del();
  for (const QChar Character : Text) Edit->insert(Character);
}

}  // namespace velmino::test
