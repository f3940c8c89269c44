// TWTextView ("Поздравления"): the text tab, which adds text layers and edits the active one (its text
// follows the box one second after the last key), and the greeting pictures of the clip-art library.
#pragma once

#include <array>

#include "app/galleries/gallery_page.h"

class QFontComboBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class TGR32_TextLayer;

namespace velmino {

class TWTextView : public TWTabbedGalleryPage {
  Q_OBJECT

 public:
  TWTextView(Galleries& Owner, QWidget* Parent);

  void ExecuteInit() override;
  void ExecuteRefresh() override { ExecuteRefreshText(); }
  // Shows the active text layer's settings and enables the controls that need one.
  void ExecuteRefreshText();

  QPlainTextEdit& textBox() const { return *FText; }
  QPushButton& addButton() const { return *FAdd; }
  QComboBox& fontList() const { return *FFonts; }
  QToolButton& charsetButton() const { return *FCharset; }
  QToolButton& boldButton() const { return *FBold; }
  QToolButton& italicButton() const { return *FItalic; }
  QToolButton& alignButton(int Align) const { return *FAlign.at(std::size_t(Align)); }
  QPushButton& greetingsButton() const { return *FGreetings; }
  QTimer& typingTimer() const { return *FTyping; }
  ThumbnailTab* pictures() const { return FPictures; }

  void addText();
  void chooseGreeting();
  // The box's text into the active text layer (the timer's end).
  void applyTyping();

 private:
  QWidget* buildTextTab();
  TGR32_TextLayer* activeText() const;
  void fillFonts();
  void changeText(const std::function<void(TGR32_TextLayer&)>& Work);

  QPlainTextEdit* FText = nullptr;
  QPushButton* FAdd = nullptr;
  QComboBox* FFonts = nullptr;
  QToolButton* FCharset = nullptr;
  QToolButton* FBold = nullptr;
  QToolButton* FItalic = nullptr;
  std::array<QToolButton*, 3> FAlign{};
  QPushButton* FProperties = nullptr;
  QPushButton* FStyles = nullptr;
  QPushButton* FGreetings = nullptr;
  QTimer* FTyping = nullptr;
  ThumbnailTab* FPictures = nullptr;
  bool FRefreshing = false;
};

}  // namespace velmino
