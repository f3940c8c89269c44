// A contact sheet: every thumbnail of one kind of the library on one picture, each with its caption.
#pragma once

#include <QString>
#include <QStringList>

QStringList contactSheetKinds();
// Unpacks DataFile into a temporary folder and draws the kind's thumbnails into OutFile (PNG).
bool drawContactSheet(const QString& DataFile, const QString& Kind, const QString& OutFile, QString& Error);
