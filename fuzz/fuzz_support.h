// Set-up and helpers shared by the fuzz targets that reach past the storage library: a headless
// QGuiApplication with the process-wide registrations, a scratch folder for the input as a file, and
// the loading of a project from the fuzzer's bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

class TGR32_CoreProject;

namespace velmino::fuzz {

// The fuzzer's bytes as a byte array (a copy).
QByteArray inputBytes(const uint8_t* Data, size_t Size);

// Creates the offscreen QGuiApplication and runs bootstrapVelmino; called from LLVMFuzzerInitialize.
void initGui(int* Argc, char*** Argv);

// Writes Bytes to a file of that name (sub-folders allowed) in the process's scratch folder and returns its path; aborts
// when the file cannot be written (the fuzzer's machine is broken, not the input).
QString writeScratchFile(const QString& Name, const QByteArray& Bytes);

// The path of a file of that name in the scratch folder (the file need not exist).
QString scratchPath(const QString& Name);

// Loads the project file at Path with the program's names (so that it gets its own temporary
// folder). False when the load failed; aborts when a failed load leaves pages behind or no reason.
bool loadProjectFile(TGR32_CoreProject& Project, const QString& Path);

// Loads a project from Bytes the way a received card loads. Bytes that start like a zip file are the
// project file itself; any other bytes are its "Project.son", packed into a project file first, so
// that the fuzzer reaches the pages, layers, filters, texts and shapes without having to keep a zip
// checksum right. As loadProjectFile otherwise.
bool loadProject(TGR32_CoreProject& Project, const QByteArray& Bytes);

}  // namespace velmino::fuzz
