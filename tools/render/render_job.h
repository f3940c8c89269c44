// The work of velmino-render: open a project file, render its sheets at release quality and write them
// as image files. Kept apart from main() so that tests can run it.
#pragma once

#include <QString>
#include <QStringList>

struct RenderOptions {
  QString Project;      // ".vpf", ".vtf" or ".ctf"
  QString Output;       // first sheet's file; its extension picks the format
  float Dpi = 0;        // 0: each page format's own resolution
  int Sheet = -1;       // -1: every sheet
  float BleedMm = 0;
  int Quality = 80;     // JPEG quality
  QString DataFolder;   // content library for "$DataFolder$" references; empty: the user's
};

struct RenderResult {
  bool Ok = false;
  QString Error;         // one line, when not Ok
  QStringList Written;   // files written, in order
  QStringList Missing;   // image files the project refers to that could not be read
};

// Parses the command line (without the program name). Returns false with a message in Error, or
// with an empty Error when help was asked for.
bool parseRenderArguments(const QStringList& Arguments, RenderOptions& Options, QString& Error, bool& Help);
QString renderUsage();

// The content library the card's "$DataFolder$" pictures come from: --data, else the one Velmino
// installs for the user.
QString renderDataFolder(const RenderOptions& Options);

// Call bootstrapVelmino first. Never throws. On failure no output file of this run is left behind.
RenderResult renderProject(const RenderOptions& Options);
