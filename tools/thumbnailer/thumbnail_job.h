// The work of velmino-thumbnailer: the first sheet of a card as a small PNG picture for file managers.
// Kept apart from main() so that tests can run it.
#pragma once

#include <QString>
#include <QStringList>

struct ThumbnailOptions {
  QString Project;     // ".vpf", ".vtf" or ".ctf"
  QString Output;      // the PNG file to write
  int Size = 256;      // the longer side of the picture, in pixels
  QString DataFolder;  // content library for "$DataFolder$" references; empty: the user's
};

// Parses the command line (without the program name): "-s SIZE INPUT OUTPUT". Returns false with a
// message in Error, or with an empty Error when help was asked for.
bool parseThumbnailArguments(const QStringList& Arguments, ThumbnailOptions& Options, QString& Error, bool& Help);
QString thumbnailUsage();

// Call bootstrapVelmino first. Draws sheet 0 through the sheet drawing of velmino-render at a design
// size of about the thumbnail's (layers build their pixels, and photos decode, at that size), and
// writes it as PNG whose longer side is Options.Size. Empty on success; otherwise one line that says why, and no output file is
// written (an existing one stays as it was). Never throws.
QString writeThumbnail(const ThumbnailOptions& Options);
