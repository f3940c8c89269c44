// The size of the primary screen in pixels, which sets the design size of pages. The application
// sets it from its display at start-up; without a display (tests, command-line tools) it is 1920 x 1080.
#pragma once

#include <QSize>

constexpr QSize kHeadlessScreenSize(1920, 1080);

QSize ScreenSize();
void SetScreenSize(QSize Size);
