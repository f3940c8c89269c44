// WProject: the widget that hosts a TGR32_CoreProject. It sizes the project's control to its own size
// in device pixels (sharp on HiDPI screens), paints the project's buffer, forwards mouse and key input
// as plain calls in device pixels, shows the cursor of the handle under the pointer, and answers the
// project's host interface. It holds no rule of its own.
#pragma once

#include <QWidget>

#include "model/project_host.h"
#include "raster/layers.h"

class TGR32_CoreProject;

namespace velmino {

class ProjectView : public QWidget, public TGR32_ProjectHost {
  Q_OBJECT

 public:
  explicit ProjectView(QWidget* Parent = nullptr);
  ~ProjectView() override;

  // The project shown (not owned); none detaches.
  void setProject(TGR32_CoreProject* Project);
  TGR32_CoreProject* project() const { return FProject; }
  // While set (a load pumps events), mouse and key input is dropped.
  void setInputBlocked(bool Blocked) { FInputBlocked = Blocked; }

  // A point of the widget in the project's control pixels.
  QPoint toControl(const QPointF& Point) const;

  void Invalidate() override;
  bool IsShowing() const override;
  void FlushBuffer() override;
  void ProcessPendingEvents() override;

 Q_SIGNALS:
  // A double click on the view (the active layer's properties).
  void propertiesRequested();
  // A right-button release, at a global position (the context menu).
  void contextMenuRequested(const QPoint& GlobalPosition);
  // Any input that may have changed the selection or the document.
  void inputHandled();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  void syncControlSize();
  void followCursor();
  bool acceptsInput() const { return FProject && !FInputBlocked; }

  TGR32_CoreProject* FProject = nullptr;
  bool FInputBlocked = false;
};

// Qt's modifiers and buttons as the project's shift state; Buttons are the ones held.
TShiftState shiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);

}  // namespace velmino
