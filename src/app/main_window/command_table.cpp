/*
 * Holds the program's commands in one table, where each entry pairs a command with its captions,
 * shortcut, theme icon name, menu and enable rule. The table is built once on first use and
 * searched linearly by id; an id without an entry throws logic_error. Enablement is decided apart
 * from the table. commandEnabled settles the general rules from the program state and passes the
 * layer rules to layerCommandEnabled, which reads the active layer's kind and its flags. A
 * separate list gives the save menu its own captions.
 */
#include "app/main_window/command_table.h"

#include <algorithm>
#include <stdexcept>

namespace velmino {

namespace {

// Turns the UTF-8 literals of the table, which hold Cyrillic text, into QString.
QString t(const char* Text) { return QString::fromUtf8(Text); }

// True when Kind appears in Kinds; an empty list gives false.
bool isAnyOf(LayerKind Kind, std::initializer_list<LayerKind> Kinds) {
  return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
}

// Decides the layer-specific rules from the fields of the layer selection alone.
bool layerCommandEnabled(EnableRule Rule, const LayerSelection& S) {
  using K = LayerKind;
  switch (Rule) {
    // Picture is the one kind that passes every kind-based rule except TextLayer.
    case EnableRule::PictureLayer: return S.Kind == K::Picture;
    case EnableRule::ImageLayer: return isAnyOf(S.Kind, {K::Image, K::Picture, K::Clipart, K::Text, K::Shape});
    case EnableRule::MaskedLayer: return isAnyOf(S.Kind, {K::Picture, K::Clipart});
    // A Clipart layer, for example, passes ImageLayer and MaskedLayer but not OutlinedLayer or
    // PictureLayer.
    case EnableRule::OutlinedLayer: return isAnyOf(S.Kind, {K::Picture, K::Text, K::Shape});
    case EnableRule::TextLayer: return S.Kind == K::Text;
    // These rules read flags that the caller computed for the active layer; nothing here checks
    // the layer's kind.
    case EnableRule::RotatedLayer: return S.Rotated;
    case EnableRule::LayerCanUp: return S.CanUp;
    case EnableRule::LayerCanDown: return S.CanDown;
    case EnableRule::LayerCanGoToFront: return S.CanToFront;
    case EnableRule::LayerCanGoToBack: return S.CanToBack;
    // True for any active layer or for a group, so the centring and delete commands work on
    // either.
    case EnableRule::LayerOrGroup: return S.Kind != K::None || S.Group;
    // Group ignores the layer kind: an active layer alone does not enable the group alignment,
    // sizing or centring commands.
    case EnableRule::Group: return S.Group;
    // Any rule not listed gives false. commandEnabled passes on only the rules it does not handle
    // itself.
    default: return false;
  }
}

std::vector<CommandEntry> makeTable() {
  using C = Command;
  using R = EnableRule;
  using M = Menu;
  // An empty key sequence marks the commands without a shortcut.
  const QKeySequence None;
  // Several captions, such as "По горизонтали" and "По вертикали", repeat across different
  // commands, so only the id tells those entries apart.
  return {
      {C::NewProject, t("Новый проект"), t("Новый"), QKeySequence(QStringLiteral("Ctrl+N")), t("document-new"), M::File, R::NotBusy},
      {C::OpenProject, t("Открыть проект"), t("Открыть"), QKeySequence(QStringLiteral("Ctrl+O")), t("document-open"), M::File, R::NotBusy},
      {C::RecentProjects, t("Недавние проекты"), {}, None, t("document-open-recent"), M::File, R::RecentProjects},
      {C::SaveProject, t("Сохранить проект"), {}, QKeySequence(QStringLiteral("Ctrl+S")), t("document-save"), M::File, R::PageOutput, true},
      {C::SaveProjectAs, t("Сохранить проект как..."), {}, None, t("document-save-as"), M::File, R::PageOutput},
      {C::SaveAsTemplate, t("Сохранить как шаблон"), {}, None, {}, M::File, R::PageOutput},
      {C::SaveAsImage, t("Сохранить как изображение..."), {}, QKeySequence(QStringLiteral("Ctrl+Shift+S")), t("image-x-generic"), M::File, R::PageOutput},
      {C::SaveJpeg, t("Сохранить JPEG с настройкой качества"), {}, None, {}, M::File, R::PageOutput},
      {C::Print, t("Печать открытки"), t("Печать"), QKeySequence(QStringLiteral("Ctrl+P")), t("document-print"), M::File, R::PageOutput, true},
      {C::PreflightCheck, t("Проверка перед печатью..."), {}, None, t("dialog-warning"), M::File, R::PageOutput},
      {C::Wallpaper, t("Сделать фоном рабочего стола"), {}, None, t("preferences-desktop-wallpaper"), M::File, R::PageOutput},
      {C::PersonalCards, t("Персональные открытки..."), {}, None, {}, M::File, R::PageOutput},
      {C::Exit, t("Выход"), {}, None, t("application-exit"), M::File, R::Always, true},
      {C::Undo, t("Отменить"), t("Отменить"), QKeySequence(QStringLiteral("Ctrl+Z")), t("edit-undo"), M::Edit, R::CanUndo},
      {C::Redo, t("Вернуть"), t("Вернуть"), QKeySequence(QStringLiteral("Ctrl+Y")), t("edit-redo"), M::Edit, R::CanRedo},
      {C::Cut, t("Вырезать"), {}, QKeySequence(QStringLiteral("Ctrl+X")), t("edit-cut"), M::Edit, R::ActiveLayer, true},
      {C::Copy, t("Копировать"), {}, QKeySequence(QStringLiteral("Ctrl+C")), t("edit-copy"), M::Edit, R::ActiveLayer},
      {C::Paste, t("Вставить"), {}, QKeySequence(QStringLiteral("Ctrl+V")), t("edit-paste"), M::Edit, R::ClipboardLayer},
      {C::PageProperties, t("Свойства страницы"), {}, None, t("document-properties"), M::Edit, R::PageOutput, true},
      {C::SelectAll, t("Выделить все"), {}, QKeySequence(QStringLiteral("Ctrl+A")), t("edit-select-all"), M::Edit, R::ActivePage},
      {C::Delete, t("Удалить"), {}, None, t("edit-delete"), M::Edit, R::ActiveLayer},
      {C::AddPhoto, t("Фотографию"), {}, QKeySequence(QStringLiteral("Ctrl+F")), t("insert-image"), M::Add, R::ActivePage},
      {C::AddFrame, t("Рамку"), {}, None, {}, M::Add, R::ActivePage},
      {C::AddMask, t("Маску"), {}, None, {}, M::Add, R::ActivePage},
      {C::AddClipart, t("Клипарт"), {}, None, {}, M::Add, R::ActivePage},
      {C::AddShape, t("Фигуру"), {}, None, {}, M::Add, R::ActivePage},
      {C::AddGreetings, t("Поздравления"), {}, QKeySequence(QStringLiteral("Ctrl+T")), t("insert-text"), M::Add, R::ActivePage},
      {C::Skins, t("Скины"), {}, None, {}, M::Settings, R::Always},
      {C::Markers, t("Маркеры"), {}, None, {}, M::Settings, R::Always},
      {C::Settings, t("Параметры программы..."), {}, None, t("preferences-system"), M::Settings, R::NotBusy, true},
      {C::Help, t("Справка"), {}, QKeySequence(QStringLiteral("F1")), t("help-contents"), M::Help, R::Always},
      {C::Support, t("Техническая поддержка"), {}, None, {}, M::Help, R::Always, true},
      {C::Site, t("Сайт программы"), {}, None, {}, M::Help, R::Always},
      {C::Samples, t("Примеры открыток"), {}, None, {}, M::Help, R::Always},
      {C::About, t("О программе..."), {}, None, t("help-about"), M::Help, R::Always, true},
      {C::LayoutPreview, t("Макет открытки"), {}, None, t("document-print-preview"), M::None, R::ActivePage},
      // The layer commands; "Слой", the context menu and the button rows are laid out in layer_menus.cpp.
      {C::CropImage, t("Кадрировать изображение"), {}, None, t("transform-crop"), M::Layer, R::PictureLayer},
      {C::ReplacePhoto, t("Заменить фото"), {}, None, t("document-open"), M::Layer, R::PictureLayer},
      {C::Rotate90Cw, t("На 90º по часовой стрелке"), {}, None, t("object-rotate-right"), M::Layer, R::ActiveLayer},
      {C::Rotate90Ccw, t("На 90º против часовой стрелки"), {}, None, t("object-rotate-left"), M::Layer, R::ActiveLayer},
      {C::Rotate180Cw, t("На 180º по часовой стрелке"), {}, None, {}, M::Layer, R::ActiveLayer},
      {C::Rotate180Ccw, t("На 180º против часовой стрелки"), {}, None, {}, M::Layer, R::ActiveLayer},
      {C::ResetRotation, t("Убрать поворот"), {}, None, {}, M::Layer, R::RotatedLayer},
      {C::FlipHorizontal, t("По горизонтали"), {}, None, t("object-flip-horizontal"), M::Layer, R::ImageLayer},
      {C::FlipVertical, t("По вертикали"), {}, None, t("object-flip-vertical"), M::Layer, R::ImageLayer},
      {C::CentreHorizontal, t("По горизонтали"), {}, None, {}, M::Layer, R::LayerOrGroup},
      {C::CentreVertical, t("По вертикали"), {}, None, {}, M::Layer, R::LayerOrGroup},
      {C::CentreOnPage, t("Относительно всей страницы"), {}, None, {}, M::Layer, R::LayerOrGroup},
      {C::AlignLeft, t("По левому краю"), {}, None, t("align-horizontal-left"), M::Layer, R::Group},
      {C::AlignRight, t("По правому краю"), {}, None, t("align-horizontal-right"), M::Layer, R::Group},
      {C::AlignTop, t("По верхнему краю"), {}, None, t("align-vertical-top"), M::Layer, R::Group},
      {C::AlignBottom, t("По нижниму краю"), {}, None, t("align-vertical-bottom"), M::Layer, R::Group},
      {C::SizeMinWidth, t("По мин. ширине"), {}, None, {}, M::Layer, R::Group},
      {C::SizeMaxWidth, t("По макс. ширине"), {}, None, {}, M::Layer, R::Group},
      {C::SizeMinHeight, t("По мин. высоте"), {}, None, {}, M::Layer, R::Group},
      {C::SizeMaxHeight, t("По макс. высоте"), {}, None, {}, M::Layer, R::Group},
      {C::LayerUp, t("На уровень выше"), {}, QKeySequence(QStringLiteral("Ctrl+PgUp")), t("go-up"), M::Layer, R::LayerCanUp},
      {C::LayerDown, t("На уровень ниже"), {}, QKeySequence(QStringLiteral("Ctrl+PgDown")), t("go-down"), M::Layer, R::LayerCanDown},
      {C::LayerToFront, t("Выше всех"), {}, QKeySequence(QStringLiteral("Ctrl+Home")), t("go-top"), M::Layer, R::LayerCanGoToFront},
      {C::LayerToBack, t("Ниже всех"), {}, QKeySequence(QStringLiteral("Ctrl+End")), t("go-bottom"), M::Layer, R::LayerCanGoToBack},
      {C::ShowContour, t("Показывать контур"), {}, None, {}, M::Layer, R::OutlinedLayer},
      {C::ShowShadow, t("Показывать тень"), {}, None, {}, M::Layer, R::ActiveLayer},
      {C::UseMask, t("Использовать маску"), {}, None, {}, M::Layer, R::MaskedLayer},
      {C::UseFrame, t("Использовать рамку"), {}, None, {}, M::Layer, R::PictureLayer},
      {C::MakePageBackground, t("Сделать фоном страницы"), {}, None, t("insert-image"), M::Layer, R::PictureLayer},
      {C::KeepProportions, t("Сохранять пропорции"), {}, None, {}, M::None, R::ActiveLayer},
      {C::TagTo, t("Кому"), {}, None, {}, M::None, R::TextLayer},
      {C::TagHoliday, t("Праздник"), {}, None, {}, M::None, R::TextLayer},
      {C::TagContent, t("Поздравление"), {}, None, {}, M::None, R::TextLayer},
      {C::TagFrom, t("Подпись"), {}, None, {}, M::None, R::TextLayer},
      {C::TagDate, t("Дата"), {}, None, {}, M::None, R::TextLayer},
      {C::TagReset, t("Сбросить тэг"), {}, None, {}, M::None, R::TextLayer},
      {C::DeleteSelection, t("Удалить"), {}, QKeySequence(QKeySequence::Delete), t("edit-delete"), M::Layer, R::LayerOrGroup},
      {C::LayerProperties, t("Свойства"), {}, None, t("document-properties"), M::Layer, R::ActiveLayer},
      {C::LayerCentreHorizontal, t("По горизонтали"), {}, None, {}, M::None, R::ActiveLayer},
      {C::LayerCentreVertical, t("По вертикали"), {}, None, {}, M::None, R::ActiveLayer},
      {C::LayerCentreOnPage, t("Относительно центра страницы"), {}, None, {}, M::None, R::ActiveLayer},
      {C::GroupCentreHorizontal, t("По горизонтали"), {}, None, {}, M::None, R::Group},
      {C::GroupCentreVertical, t("По вертикали"), {}, None, {}, M::None, R::Group},
      {C::GroupCentreOnPage, t("Относительно центра страницы"), {}, None, {}, M::None, R::Group},
      {C::RemoveGroupLayers, t("Убрать слои"), {}, None, t("edit-delete"), M::None, R::Group},
  };
}

}  // namespace

const std::vector<CommandEntry>& commandTable() {
  // A function-local static is built on the first call, and its initialisation is thread-safe
  // since C++11. The returned reference stays valid for the rest of the program.
  static const std::vector<CommandEntry> Table = makeTable();
  return Table;
}

const CommandEntry& commandEntry(Command Id) {
  const auto& Table = commandTable();
  // The search is linear; if an id appeared twice, the first entry would win.
  const auto Found = std::find_if(Table.begin(), Table.end(), [Id](const CommandEntry& S) { return S.Id == Id; });
  // Every Command that is looked up must have an entry; a lookup without one is treated as a
  // programming error.
  if (Found == Table.end()) throw std::logic_error("command missing from the command table");
  return *Found;
}

// Example: with a page open, a layer on the clipboard and Busy set, Paste is enabled, but Undo is
// not, even when CanUndo is true.
bool commandEnabled(EnableRule Rule, const CommandState& State) {
  switch (Rule) {
    case EnableRule::Always: return true;
    case EnableRule::NotBusy: return !State.Busy;
    // ActivePage and PageOutput enable on the same condition, although they are separate rules.
    case EnableRule::ActivePage:
    case EnableRule::PageOutput: return State.ActivePage;
    case EnableRule::ActiveLayer: return State.ActiveLayer;
    // Pasting needs both a layer on the clipboard and a page to put it on.
    case EnableRule::ClipboardLayer: return State.ClipboardLayer && State.ActivePage;
    // Like the NotBusy commands, undo and redo are blocked while the program is busy.
    case EnableRule::CanUndo: return State.CanUndo && !State.Busy;
    case EnableRule::CanRedo: return State.CanRedo && !State.Busy;
    case EnableRule::RecentProjects: return State.RecentProjects;
    // All other rules go to layerCommandEnabled with only the layer part of the state, and it
    // gives false for any rule it does not know.
    default: return layerCommandEnabled(Rule, State.Layer);
  }
}

const std::vector<SaveMenuEntry>& saveMenuEntries() {
  // Among these entries, only SaveProject's caption differs from its table caption. The ids link
  // each entry back to its table entry for the enable rule.
  static const std::vector<SaveMenuEntry> Entries{
      {Command::SaveProject, t("Сохранить текущий проект")},
      {Command::SaveProjectAs, t("Сохранить проект как...")},
      {Command::SaveAsTemplate, t("Сохранить как шаблон")},
      {Command::SaveAsImage, t("Сохранить как изображение...")},
      {Command::SaveJpeg, t("Сохранить JPEG с настройкой качества")},
  };
  return Entries;
}

}  // namespace velmino
