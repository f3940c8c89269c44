#include "app/main_window/command_table.h"

#include <algorithm>
#include <stdexcept>

namespace velmino {

namespace {

QString t(const char* Text) { return QString::fromUtf8(Text); }

std::vector<CommandEntry> makeTable() {
  using C = Command;
  using R = EnableRule;
  using M = Menu;
  const QKeySequence None;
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
      {C::Wallpaper, t("Сделать фоном рабочего стола"), {}, None, t("preferences-desktop-wallpaper"), M::File, R::PageOutput},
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
  };
}

}  // namespace

const std::vector<CommandEntry>& commandTable() {
  static const std::vector<CommandEntry> Table = makeTable();
  return Table;
}

const CommandEntry& commandEntry(Command Id) {
  const auto& Table = commandTable();
  const auto Found = std::find_if(Table.begin(), Table.end(), [Id](const CommandEntry& S) { return S.Id == Id; });
  if (Found == Table.end()) throw std::logic_error("command missing from the command table");
  return *Found;
}

bool commandEnabled(EnableRule Rule, const CommandState& State) {
  switch (Rule) {
    case EnableRule::Always: return true;
    case EnableRule::NotBusy: return !State.Busy;
    case EnableRule::ActivePage:
    case EnableRule::PageOutput: return State.ActivePage;
    case EnableRule::ActiveLayer: return State.ActiveLayer;
    case EnableRule::ClipboardLayer: return State.ClipboardLayer && State.ActivePage;
    case EnableRule::CanUndo: return State.CanUndo && !State.Busy;
    case EnableRule::CanRedo: return State.CanRedo && !State.Busy;
    case EnableRule::RecentProjects: return State.RecentProjects;
  }
  return false;
}

const std::vector<SaveMenuEntry>& saveMenuEntries() {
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
