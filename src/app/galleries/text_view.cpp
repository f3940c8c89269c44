/*
 * Builds a tabbed gallery page. Its text tab adds text layers to the active page and edits the
 * active text layer, and an optional second tab shows greeting pictures. Every edit goes through
 * changeText, which acts only when the active layer is text and no refresh is running.
 * ExecuteRefreshText copies the layer into the controls under FRefreshing, so the signals that
 * this copying raises are not taken as user edits. Typing restarts a one-shot timer, and the box's
 * text reaches the layer only when that timer fires.
 */
#include "app/galleries/text_view.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/galleries/art_shape_view.h"
#include "app/galleries/galleries.h"
#include "app/galleries/gallery_changes.h"
#include "app/galleries/gallery_windows.h"
#include "app/main_window/main_window.h"
#include "dialogs/text/text_char_set.h"
#include "dialogs/thumbnails/thumbnail_view.h"
#include "library/folder_manager.h"
#include "model/page.h"
#include "text_shapes/font_list.h"
#include "text_shapes/text_layer.h"

namespace velmino {

namespace {

const QString kNewText = QStringLiteral("Новый текст");

// Four lines set flush left (0), centred (1) or flush right (2), where the icon theme has no picture.
QIcon alignmentIcon(int Align) {
  QPixmap Picture(16, 16);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setPen(QPen(QColor(60, 60, 60), 2));
  for (int Line = 0; Line < 4; ++Line) {
    const int Width = Line % 2 ? 8 : 14;
    // Lines alternate between widths 14 and 8. For an 8-wide line, Left is 1 when flush left,
    // (16-8)/2 = 4 when centred and 15-8 = 7 when flush right, so the right-aligned line ends at x
    // = 15.
    const int Left = Align == 0 ? 1 : Align == 1 ? (16 - Width) / 2 : 15 - Width;
    Painter.drawLine(Left, 2 + Line * 4, Left + Width, 2 + Line * 4);
  }
  return QIcon(Picture);
}

QToolButton* toggle(const QString& Text, const QString& Hint, QWidget* Parent) {
  auto* Button = new QToolButton(Parent);
  Button->setText(Text);
  Button->setToolTip(Hint);
  Button->setCheckable(true);
  return Button;
}

// The greeting pictures: the sub-folder "Happy" of the clip-art kind, when the library has one.
QString happyFolder(const TManagerFolder& Folders) {
  const TManagerFolderItem* Clipart = Folders.GetItem(QStringLiteral("Clipart"));
  // Only a library whose clip-art item is the folder named Clipart counts. The result joins the
  // work folder with the group's parent path, cleans the path and ends it with a slash.
  if (!Clipart || Clipart->Folder() != QStringLiteral("Clipart")) return {};
  for (const TManagerFolderItem* Group : Clipart->List()) {
    if (Group->Folder() == QStringLiteral("Happy")) return QDir::cleanPath(Folders.WorkFolder() + Group->ParentPath()) + '/';
  }
  return {};
}

}  // namespace

TWTextView::TWTextView(Galleries& Owner, QWidget* Parent) : TWTabbedGalleryPage(Owner, Parent) {
  setObjectName(QStringLiteral("TWTextView"));
}

void TWTextView::ExecuteInit() {
  // Tabs are added only when buildTabs returns true. Either way, the tabs are refilled and the
  // text controls are refreshed.
  if (buildTabs()) {
    FTabs->addTab(buildTextTab(), QStringLiteral("Текст"));
    // The pictures tab exists only when the library has a Happy folder. Its folder is looked up
    // again each time the tab asks for it, not stored.
    if (!happyFolder(folders()).isEmpty()) {
      FPictures = addThumbnailTab({{}, true, {}, false}, QStringLiteral("Поздравления"));
      FPictures->setFolder([this] { return happyFolder(folders()); });
      connectClipartTab(*this, *FPictures);
    }
  }
  refillTabs();
  ExecuteRefreshText();
}

QWidget* TWTextView::buildTextTab() {
  auto* Tab = new QWidget(FTabs);
  auto* Layout = new QVBoxLayout(Tab);
  FText = new QPlainTextEdit(kNewText, Tab);
  FText->setObjectName(QStringLiteral("TextBox"));
  Layout->addWidget(FText, 1);
  FAdd = new QPushButton(QStringLiteral("Добавить текст"), Tab);
  Layout->addWidget(FAdd);

  auto* FontRow = new QHBoxLayout;
  FontRow->addWidget(new QLabel(QStringLiteral("Шрифт"), Tab));
  FFonts = new QComboBox(Tab);
  FFonts->setMinimumContentsLength(10);
  FontRow->addWidget(FFonts, 1);
  FCharset = new QToolButton(Tab);
  // The charset popup is parented to its button, and choosing a charset refills the font list.
  auto* Languages = new TWTextCharSet(FCharset);
  connect(FCharset, &QToolButton::clicked, Languages, [this, Languages] { Languages->ExecuteShow(FCharset); });
  connect(Languages, &TWTextCharSet::charSetChanged, this, &TWTextView::fillFonts);
  FontRow->addWidget(FCharset);
  Layout->addLayout(FontRow);

  auto* StyleRow = new QHBoxLayout;
  FBold = toggle(QStringLiteral("Ж"), QStringLiteral("Жирный текст"), Tab);
  FItalic = toggle(QStringLiteral("К"), QStringLiteral("Наклонный текст"), Tab);
  QFont Bold = FBold->font();
  Bold.setBold(true);
  FBold->setFont(Bold);
  QFont Italic = FItalic->font();
  Italic.setItalic(true);
  FItalic->setFont(Italic);
  StyleRow->addWidget(FBold);
  StyleRow->addWidget(FItalic);
  StyleRow->addSpacing(8);
  const std::array<std::pair<QString, QString>, 3> Aligns{{{QStringLiteral("format-justify-left"), QStringLiteral("По левому краю")},
                                                           {QStringLiteral("format-justify-center"), QStringLiteral("По центру")},
                                                           {QStringLiteral("format-justify-right"), QStringLiteral("По правому краю")}}};
  for (int Align = 0; Align < 3; ++Align) {
    QToolButton* Button = toggle(QString(), Aligns[std::size_t(Align)].second, Tab);
    Button->setIcon(QIcon::fromTheme(Aligns[std::size_t(Align)].first, alignmentIcon(Align)));
    Button->setAutoExclusive(true);
    FAlign[std::size_t(Align)] = Button;
    StyleRow->addWidget(Button);
    connect(Button, &QToolButton::clicked, this, [this, Align] {
      // The button's index is cast directly to the alignment value, and ExecuteRefreshText indexes
      // FAlign the same way, so the order left, centre, right must match TGR32_TextHAlign.
      changeText([Align](TGR32_TextLayer& Layer) { Layer.Text().SetCoreHAlign(TGR32_TextHAlign(Align)); });
    });
  }
  StyleRow->addStretch();
  Layout->addLayout(StyleRow);

  FProperties = new QPushButton(QStringLiteral("Настройки текста"), Tab);
  FStyles = new QPushButton(QStringLiteral("Стили текста"), Tab);
  FGreetings = new QPushButton(QStringLiteral("Каталог поздравлений"), Tab);
  for (QPushButton* Button : {FProperties, FStyles, FGreetings}) Layout->addWidget(Button);

  FTyping = new QTimer(this);
  FTyping->setSingleShot(true);
  FTyping->setInterval(1000);
  connect(FTyping, &QTimer::timeout, this, &TWTextView::applyTyping);
  connect(FText, &QPlainTextEdit::textChanged, this, [this] {
    // Text set by a refresh, or typed while no text layer is active, does not start the timer.
    // Each keystroke restarts the running timer, so only the last pause of one second applies.
    if (!FRefreshing && activeText()) FTyping->start();
  });
  connect(FAdd, &QPushButton::clicked, this, &TWTextView::addText);
  connect(FGreetings, &QPushButton::clicked, this, &TWTextView::chooseGreeting);
  connect(FFonts, &QComboBox::activated, this, [this](int) {
    changeText([Name = FFonts->currentText()](TGR32_TextLayer& Layer) { Layer.Text().SetFontName(Name); });
  });
  connect(FBold, &QToolButton::clicked, this, [this] {
    // XOR flips only the bold bit and leaves the other style bits as they were.
    changeText([](TGR32_TextLayer& Layer) { Layer.Text().SetFontStyle(Layer.Text().FontStyle() ^ fsBold); });
  });
  connect(FItalic, &QToolButton::clicked, this, [this] {
    changeText([](TGR32_TextLayer& Layer) { Layer.Text().SetFontStyle(Layer.Text().FontStyle() ^ fsItalic); });
  });
  connect(FProperties, &QPushButton::clicked, this, [this] { windows().runEditor(main().window(), GalleryEditor::TextProperties); });
  connect(FStyles, &QPushButton::clicked, this, [this] { windows().runEditor(FStyles, GalleryEditor::TextStyles); });
  fillFonts();
  // "Arial" first; where it is not installed, the face the system puts in its place.
  int Arial = FFonts->findText(QStringLiteral("Arial"));
  if (Arial < 0) Arial = FFonts->findText(QFontInfo(QFont(QStringLiteral("Arial"))).family());
  // When neither name is found, the index -1 is clamped to the first font.
  FFonts->setCurrentIndex(std::max(Arial, 0));
  return Tab;
}

void TWTextView::fillFonts() {
  // The current face is remembered by name and selected again after the list is rebuilt for the
  // new charset. If that face is missing from the new list, the first entry stays selected.
  const QString Current = FFonts->currentText();
  FFonts->clear();
  FFonts->addItems(FontList().names());
  const int Kept = FFonts->findText(Current);
  if (Kept >= 0) FFonts->setCurrentIndex(Kept);
  FCharset->setText(charSetCaption(FontList().charset()));
}

TGR32_TextLayer* TWTextView::activeText() const { return dynamic_cast<TGR32_TextLayer*>(activeLayer()); }

void TWTextView::changeText(const std::function<void(TGR32_TextLayer&)>& Work) {
  TGR32_TextLayer* Layer = activeText();
  // Nothing changes while a refresh runs, so the controls that ExecuteRefreshText sets do not
  // write back to the layer.
  if (!Layer || FRefreshing) return;
  change([&](TGR32_CorePage&) {
    Work(*Layer);
    return true;
  });
}

void TWTextView::addText() {
  // Adding is refused while a text layer is active, which matches FAdd's enabled state in
  // ExecuteRefreshText.
  if (!activePage() || activeText()) return;
  const QString Text = FText->toPlainText();
  change([&Text](TGR32_CorePage& Page) {
    velmino::addText(Page, Text);
    return true;
  });
}

void TWTextView::applyTyping() {
  // Stopping first lets applyTyping be called directly without the timer firing again later.
  FTyping->stop();
  changeText([Text = FText->toPlainText()](TGR32_TextLayer& Layer) {
    Layer.Text().SetText(Text);
    Layer.UpdateLocation();
  });
}

void TWTextView::chooseGreeting() {
  QString Greeting;
  // Windows line ends become single newlines before the greeting reaches the box.
  if (windows().chooseGreeting(main().window(), Greeting)) FText->setPlainText(Greeting.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TWTextView::ExecuteRefreshText() {
  if (!FText) return;
  FRefreshing = true;
  const TGR32_TextLayer* Layer = activeText();
  const bool HasPage = activePage() != nullptr;
  // Adding needs a page and no active text layer. The style controls need a text layer, and the
  // two editor buttons also need their editor installed.
  FAdd->setEnabled(HasPage && !Layer);
  for (QWidget* Control : std::initializer_list<QWidget*>{FFonts, FCharset, FBold, FItalic, FAlign[0], FAlign[1], FAlign[2]}) {
    Control->setEnabled(Layer != nullptr);
  }
  FProperties->setEnabled(Layer && windows().hasEditor(GalleryEditor::TextProperties));
  FStyles->setEnabled(Layer && windows().hasEditor(GalleryEditor::TextStyles));
  // While a change of the box is pending, the box keeps what the user typed.
  if (Layer && !FTyping->isActive()) {
    const TGR32_Text& Text = Layer->Text();
    // The text is set only when it differs, because setPlainText emits textChanged and resets the
    // cursor.
    if (FText->toPlainText() != Text.Text()) FText->setPlainText(Text.Text());
    const int Font = FFonts->findText(Text.FontName());
    if (Font >= 0) FFonts->setCurrentIndex(Font);
    FBold->setChecked(Text.FontStyle() & fsBold);
    FItalic->setChecked(Text.FontStyle() & fsItalic);
    // The layer's alignment value indexes FAlign directly, and auto-exclusive unchecks the other
    // two buttons.
    FAlign[std::size_t(Text.CoreHAlign())]->setChecked(true);
  }
  FRefreshing = false;
}

}  // namespace velmino
