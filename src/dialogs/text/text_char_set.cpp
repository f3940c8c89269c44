/*
 * Lets the user limit the shared font list to Cyrillic fonts or show all fonts. Clicking a radio
 * button empties FontList, refills it for that character set and emits charSetChanged. ExecuteShow
 * first checks the button that matches the list's current set, so the popup reflects changes made
 * elsewhere.
 */
#include "dialogs/text/text_char_set.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/common/named_widget.h"
#include "text_shapes/font_list.h"

namespace velmino {

namespace {

// Clearing first leaves only fonts of the chosen set in the list.
void refillFontList(int Charset) {
  FontList().clear();
  FontList().fill(Charset);
}

}  // namespace

TWTextCharSet::TWTextCharSet(QWidget* Parent) : QFrame(Parent, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TWTextCharSet"));
  setWindowTitle(QStringLiteral("Языки"));
  setFrameShape(QFrame::Box);
  FAll = namedWidget<QRadioButton>(QStringLiteral("WAll"), this);
  FAll->setText(QStringLiteral("Показывать все шрифты"));
  FRus = namedWidget<QRadioButton>(QStringLiteral("WRus"), this);
  FRus->setText(QStringLiteral("Показывать только русские шрифты"));
  FRus->setChecked(true);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FAll);
  Layout->addWidget(FRus);
  connect(FAll, &QRadioButton::clicked, this, &TWTextCharSet::showAll);
  connect(FRus, &QRadioButton::clicked, this, &TWTextCharSet::showRussian);
}

void TWTextCharSet::ExecuteShow(QWidget* Owner) {
  (FontList().charset() == kFontCharsetAll ? FAll : FRus)->setChecked(true);
  // adjustSize comes first so that the frame height used to put the popup's bottom at the owner's
  // top is the final one.
  adjustSize();
  const QPoint TopLeft = Owner->mapToGlobal(QPoint(0, 0));
  move(TopLeft.x(), TopLeft.y() - frameGeometry().height());
  show();
}

void TWTextCharSet::showAll() {
  FAll->setChecked(true);
  refillFontList(kFontCharsetAll);
  Q_EMIT charSetChanged();
}

void TWTextCharSet::showRussian() {
  FRus->setChecked(true);
  refillFontList(kFontCharsetCyrillic);
  Q_EMIT charSetChanged();
}

QString charSetCaption(int Charset) {
  return Charset == kFontCharsetAll ? QStringLiteral("ВСЕ") : QStringLiteral("РУС");
}

}  // namespace velmino
