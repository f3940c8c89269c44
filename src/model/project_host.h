// What the project needs of the widget that shows it: repaint requests, whether it is on screen,
// and letting pending events run during long operations. The widget paints the project's buffer.
#pragma once

class TGR32_ProjectHost {
 public:
  virtual ~TGR32_ProjectHost() = default;

  // Schedules a repaint; the widget's paint then calls the project's PaintBuffer.
  virtual void Invalidate() = 0;
  // Whether the widget is visible on screen.
  virtual bool IsShowing() const = 0;
  // Copies the project's buffer to the screen at once.
  virtual void FlushBuffer() = 0;
  // Lets queued events (repaints, clicks on a cancel button) run.
  virtual void ProcessPendingEvents() = 0;
};
