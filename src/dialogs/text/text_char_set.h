// TWTextCharSet: "Языки" — the borderless chooser under the text panels' language button: all fonts
// or only fonts with Cyrillic. A choice refills the process-wide font list and tells the owner.
#pragma once

#include <QFrame>

class QRadioButton;

namespace velmino {

class TWTextCharSet : public QFrame {
  Q_OBJECT

 public:
  explicit TWTextCharSet(QWidget* Parent = nullptr);

  // Shows the chooser without blocking, its left edge at Owner's and its bottom at Owner's top; it
  // hides itself when it loses activation.
  void ExecuteShow(QWidget* Owner);
  // Empties the font list and fills it for every font (WAll) or for Cyrillic (WRus).
  void showAll();
  void showRussian();

 Q_SIGNALS:
  // OnCharSetChanged: the font list was refilled.
  void charSetChanged();

 private:
  QRadioButton* FAll;
  QRadioButton* FRus;
};

// The caption of the text window's language button for the font list's character set.
QString charSetCaption(int Charset);

}  // namespace velmino
