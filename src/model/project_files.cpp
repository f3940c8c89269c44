// Persistence of the project: the temporary folder, project archives, "Project.son" and "Env.son".
#include <QFileInfo>

#include "imaging/file_helpers.h"
#include "model/page.h"
#include "model/project.h"
#include "model/project_snapshot.h"
#include "model/registry.h"
#include "raster/kernels.h"
#include "raster/resamplers.h"
#include "storage/archive.h"
#include "storage/folders.h"
#include "storage/son.h"
#include "storage/son_reader.h"
#include "storage/text_values.h"

namespace {

// Name of the project description inside the temporary folder and inside the archive.
const QString kProjectSon = QStringLiteral("Project.son");

// A name counts as registered when the factory returns an object for it.
bool isRegisteredResampler(const QString& Name) { return createResampler(Name) != nullptr; }
bool isRegisteredKernel(const QString& Name) { return createKernel(Name) != nullptr; }

// A stored mode number, or Previous when it names no mode.
TPixelAccessMode pixelAccessMode(int Value, TPixelAccessMode Previous) {
  // A stored value outside pamUnsafe..pamTransparentEdge keeps the previous mode instead of
  // producing an invalid enum.
  return Value >= pamUnsafe && Value <= pamTransparentEdge ? TPixelAccessMode(Value) : Previous;
}

}  // namespace

void TGR32_CoreProject::ClearTemp() {
  // Without both names nothing happens, and FTempFolder keeps its current value.
  if (FCompanyName.isEmpty() || FProgramName.isEmpty()) return;
  QString Folder = PrivateTempFolder(FCompanyName, FProgramName);
  // Renew it: the old content goes, the private folder stays ours.
  if (!Folder.isEmpty() && vyx::deleteFolder(Folder)) Folder = PrivateTempFolder(FCompanyName, FProgramName);
  if (Folder.isEmpty()) throw EGR32_VyxException("Не могу создать временную папку");
  FTempFolder = Folder;
  // Page saving and loading resolve their files against this folder.
  FSaveProperty.WorkFolder = Folder;
  FLoadProperty.WorkFolder = Folder;
}

void TGR32_CoreProject::GetUsesFile(QStringList& List) {
  // Entries come in pairs, source path then archive name; the temporary copy of Project.son is
  // written by WriteProjectArchive before packing.
  List << FTempFolder + kProjectSon << kProjectSon;
  FPages->GetUsesFile(List, FSaveProperty);
}

bool TGR32_CoreProject::Save(const QString& Name, bool NewPath) {
  FErrorString.clear();
  bool Result = false;
  {
    // The history is paused only while the archive is written, scoped by this block.
    const HistoryPause Pause(FHistory.get());
    Result = WriteProjectArchive(Name);
  }
  if (Result) {
    // Save count, path and flags change only on success; FinishFileOperation runs either way.
    ++FSaveCount;
    FPath = NewPath ? Name : untitledProjectName();
    FSaved = true;
    FModifed = false;
  }
  FinishFileOperation();
  return Result;
}

bool TGR32_CoreProject::WriteProjectArchive(const QString& Name) {
  QStringList Files;
  // The list only holds paths, so it can be built before Project.son is written.
  GetUsesFile(Files);
  if (!SaveSon(FTempFolder + kProjectSon)) {
    return Fail(QStringLiteral("%1: cannot write %2 in the temporary folder %3").arg(Name, kProjectSon, FTempFolder));
  }
  QString Error;
  // Fail always returns false, so the result is the packing result, with the packer's reason kept
  // on failure.
  return PackProjectFiles(Files, Name, Error) || Fail(Error);
}

bool TGR32_CoreProject::Load(const QString& Name, bool NewPath) {
  FErrorString.clear();
  bool Result = false;
  {
    const HistoryPause Pause(FHistory.get());
    // Clearing with Temp renews the temporary folder, which the archive is unpacked into next.
    Clear(true);
    Result = ReadProjectArchive(Name);
    if (!Result) Clear(true);  // never leave half a project behind
    // After a failure the path is empty, and the cleared project still counts as saved and
    // unmodified.
    FPath = !Result ? QString() : (NewPath ? Name : untitledProjectName());
    FSaved = true;
    FModifed = false;
  }
  FinishFileOperation();
  return Result;
}

bool TGR32_CoreProject::ReadProjectArchive(const QString& Name) {
  vyx::Archive Archive;
  if (!Archive.decompress(Name, FTempFolder)) return Fail(QStringLiteral("%1: %2").arg(Name, Archive.errorString()));
  try {
    // FErrorString is read into the message before Fail replaces it, so LoadSon's reason comes out
    // prefixed with the archive name.
    return LoadSon(FTempFolder + kProjectSon) || Fail(QStringLiteral("%1: %2").arg(Name, FErrorString));
  } catch (const EConvertError& Error) {
    // A malformed value in the file: the project is unreadable, not the program broken.
    return Fail(
        QStringLiteral("%1: malformed value in %2: %3").arg(Name, kProjectSon, QString::fromUtf8(Error.what())));
  } catch (...) {
    return Fail(QStringLiteral("%1: cannot be read: %2").arg(Name, QString::fromStdString(currentFailureReason())));
  }
}

bool TGR32_CoreProject::Fail(const QString& Reason) {
  // Always returns false, which lets callers write "return Step() || Fail(Reason)".
  FErrorString = Reason;
  return false;
}

void TGR32_CoreProject::FinishFileOperation() {
  FRefreshEvent.Rebuild();
  ProcessPendingEvents();
}

// The root carries ClassName, and LoadSon passes the same name to the reader, so subclasses write
// and read their own root name.
bool TGR32_CoreProject::SaveSon(const QString& Name) {
  vyx::SonDocument Doc;
  Doc.root().setName(ClassName());
  SaveSonTags(&Doc.root());
  return Doc.saveTo(Name);
}

bool TGR32_CoreProject::LoadSon(const QString& Name) {
  vyx::SonDocument Doc;
  if (!vyx::loadSonFile(Name, ClassName(), Doc)) {
    return Fail(QStringLiteral("%1: %2").arg(QFileInfo(Name).fileName(), Doc.errorString()));
  }
  LoadSonTags(&Doc.root());
  return true;
}

void TGR32_CoreProject::SaveSonTags(vyx::SonTag* Parent) {
  // The active page is stored by caption, empty when there is none.
  Parent->createTag(QStringLiteral("ActivePage"), FActivePage ? FActivePage->Caption() : QString());
  FPages->SaveSonTags(Parent->createTag(QStringLiteral("Pages")), FSaveProperty);
  SaveSonTagsUnknown(Parent);
}

void TGR32_CoreProject::LoadSonTags(vyx::SonTag* Parent) {
  // Large files can take long to read, so the host gets to process its events first.
  ProcessPendingEvents();
  QString Active;
  // The active caption is only remembered here, because the Pages tag may come after ActivePage in
  // the file.
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    if (Tag->name() == QLatin1String("ActivePage")) {
      Active = Tag->value();
    } else if (Tag->name() == QLatin1String("Pages")) {
      FPages->LoadSonTags(Tag, FLoadProperty);
    } else {
      LoadSonTagsUnknown(Tag);
    }
  }
  // The page is chosen and rebuilt inside one update, so the host is invalidated once.
  BeginUpdate();
  for (int I = 0; I < FPages->Count(); ++I) {
    TGR32_CorePage* Page = FPages->Items(I);
    if (Page->Caption() == Active) {
      SetActivePage(Page);
      Page->Rebuild();
      break;
    }
  }
  EndUpdate(true);
}

bool TGR32_CoreProject::SaveEnvSon(const QString& Name) {
  vyx::SonDocument Doc;
  Doc.root().setName(ClassName());
  SaveEnvSonTags(&Doc.root());
  return Doc.saveTo(Name);
}

bool TGR32_CoreProject::LoadEnvSon(const QString& Name) {
  // The reader passes the root to LoadEnvSonTags and puts any failure reason into FErrorString.
  return vyx::readSonFile(Name, ClassName(), [this](vyx::SonTag& Root) { LoadEnvSonTags(&Root); }, FErrorString);
}

void TGR32_CoreProject::SaveEnvSonTags(vyx::SonTag* Parent) {
  // Overlays write first, then the history, then one flat tag per setting; flags are stored as
  // text and modes as numbers.
  FOverlays->SaveEnvSonTags(Parent, FSaveProperty);
  FHistory->SaveSonTags(Parent->createTag(QStringLiteral("TGR32_History")));
  auto add = [Parent](const char* Name, const QString& Value) { Parent->createTag(QLatin1String(Name), Value); };
  add("SelectedLayer", boolToText(FSelectedLayer));
  add("SaveProperty.IncludeData", boolToText(FSaveProperty.IncludeData));
  add("SaveProperty.ReplaceToBlank", boolToText(FSaveProperty.ReplaceToBlank));
  add("DesignQuality", intToText(FDesignQuality));
  add("DesignedResampler", FDesignedResampler);
  add("DesignedPixelAccess", intToText(FDesignedResamplerPixelAccess));
  add("DesignedKernel", FDesignedResamplerKernel);
  add("ReleaseResampler", FReleaseResampler);
  add("ReleasePixelAccess", intToText(FReleaseResamplerPixelAccess));
  add("ReleaseKernel", FReleaseResamplerKernel);
  add("LayerAlphaHit", boolToText(FLayerAlphaHit));
  add("LayerAlphaHitSize", intToText(FLayerAlphaHitSize));
  add("LayerPictureAutoCrop", boolToText(FLayerPictureAutoCrop));
  SaveEnvSonTagsUnknown(Parent);
}

void TGR32_CoreProject::LoadEnvSonTags(vyx::SonTag* Parent) {
  for (vyx::SonTag* Tag = Parent->firstTag(); Tag; Tag = Tag->next()) {
    const QString& Name = Tag->name();
    const QString& Value = Tag->value();
    // Flags and modes are stored straight into their fields, without the setters' side effects.
    auto integer = [&Value] { return int(textToInt(Value)); };
    // The overlays get first pick of each tag; a tag they take is not checked against the names
    // below.
    if (FOverlays->LoadEnvSonTag(Tag, FLoadProperty)) continue;
    if (Name == QLatin1String("TGR32_History")) {
      FHistory->LoadSonTags(Tag);
    } else if (Name == QLatin1String("SelectedLayer")) {
      // Any nonzero number reads as true.
      FSelectedLayer = integer() != 0;
    } else if (Name == QLatin1String("SaveProperty.IncludeData")) {
      FSaveProperty.IncludeData = integer() != 0;
    } else if (Name == QLatin1String("SaveProperty.ReplaceToBlank")) {
      FSaveProperty.ReplaceToBlank = integer() != 0;
    } else if (Name == QLatin1String("DesignedPixelAccess")) {
      // A mode number out of range keeps the current mode.
      FDesignedResamplerPixelAccess = pixelAccessMode(integer(), FDesignedResamplerPixelAccess);
    } else if (Name == QLatin1String("ReleasePixelAccess")) {
      FReleaseResamplerPixelAccess = pixelAccessMode(integer(), FReleaseResamplerPixelAccess);
    } else if (Name == QLatin1String("LayerAlphaHit")) {
      // Existing content layers are not updated here, unlike SetLayerAlphaHit, which pushes the
      // value to every page.
      FLayerAlphaHit = integer() != 0;
    } else if (Name == QLatin1String("LayerAlphaHitSize")) {
      FLayerAlphaHitSize = integer();
    } else if (Name == QLatin1String("LayerPictureAutoCrop")) {
      FLayerPictureAutoCrop = integer() != 0;
    } else if (Name == QLatin1String("DesignQuality")) {
      // Unlike its neighbours, this goes through the setter, so it also asks the host to repaint.
      SetDesignQuality(integer());
    } else if (Name == QLatin1String("DesignedResampler")) {
      // A class this build does not know keeps the previous setting.
      if (isRegisteredResampler(Value)) FDesignedResampler = Value;
    } else if (Name == QLatin1String("ReleaseResampler")) {
      if (isRegisteredResampler(Value)) FReleaseResampler = Value;
    } else if (Name == QLatin1String("DesignedKernel")) {
      if (isRegisteredKernel(Value)) FDesignedResamplerKernel = Value;
    } else if (Name == QLatin1String("ReleaseKernel")) {
      if (isRegisteredKernel(Value)) FReleaseResamplerKernel = Value;
    } else {
      // Tags no branch claims go to the subclass hook, which ignores them by default.
      LoadEnvSonTagsUnknown(Tag);
    }
  }
}
