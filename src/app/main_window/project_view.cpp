/*
 * Connects a Qt widget to a project object. The widget registers itself as the project's host and
 * keeps the project's control size equal to its own size in device pixels. It paints the project's
 * 32-bit buffer by wrapping it in a QImage. Mouse and key events are turned into device-pixel
 * coordinates and a shift-state bit set, then passed to the project. After input, the cursor and
 * tooltip are refreshed from the editing overlays and inputHandled is emitted. Input reaches the
 * project only while one is attached and input is not blocked.
 */
#include "app/main_window/project_view.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "editing/editing_overlays.h"
#include "editing/project_input.h"
#include "imaging/bitmap_handle.h"
#include "model/project.h"

namespace velmino {

namespace {

// Only the left, right and middle buttons map to a project button; any other button gives nullopt,
// so the press, release and double-click handlers ignore it.
std::optional<TMouseButton> mouseButton(Qt::MouseButton Button) {
  switch (Button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
  }
}

}  // namespace

// One flag is ORed in per modifier and per held button; for example, Ctrl held while the left
// button is down gives ssCtrl | ssLeft.
TShiftState shiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState State = 0;
  if (Modifiers & Qt::ShiftModifier) State |= ssShift;
  if (Modifiers & Qt::AltModifier) State |= ssAlt;
  if (Modifiers & Qt::ControlModifier) State |= ssCtrl;
  if (Buttons & Qt::LeftButton) State |= ssLeft;
  if (Buttons & Qt::RightButton) State |= ssRight;
  if (Buttons & Qt::MiddleButton) State |= ssMiddle;
  return State;
}

// WA_OpaquePaintEvent stops Qt from erasing the background, so paintEvent must cover every pixel
// itself. Mouse tracking delivers moves with no button held, so hover cursors and hints can follow
// the pointer. StrongFocus lets keys reach the view.
ProjectView::ProjectView(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("WProject"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

// Detaching clears the project's host, so the project no longer refers to this widget once it is
// gone.
ProjectView::~ProjectView() { setProject(nullptr); }

// Setting the same project again does nothing. The old project is unhooked before the new one is
// hooked. The size is synced at once so the project has its size before the first paint. update
// also runs when detaching, so the empty fill gets drawn.
void ProjectView::setProject(TGR32_CoreProject* Project) {
  if (FProject == Project) return;
  if (FProject) FProject->SetHost(nullptr);
  FProject = Project;
  if (FProject) {
    FProject->SetHost(this);
    syncControlSize();
  }
  update();
}

// Logical coordinates are scaled by the device pixel ratio and rounded to the nearest integer; at
// ratio 1.5, (10.4, 6.0) becomes (15.6, 9.0) and then (16, 9).
QPoint ProjectView::toControl(const QPointF& Point) const {
  const qreal Ratio = devicePixelRatioF();
  return {int(std::lrint(Point.x() * Ratio)), int(std::lrint(Point.y() * Ratio))};
}

// Invalidate only schedules a paint, whereas FlushBuffer repaints synchronously.
void ProjectView::Invalidate() { update(); }
bool ProjectView::IsShowing() const { return isVisible(); }
void ProjectView::FlushBuffer() { repaint(); }

// User input is excluded, so mouse and key events cannot reach the project while it is in the
// middle of work that pumps events.
void ProjectView::ProcessPendingEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// An 800x600 widget at ratio 2 gives the project a 1600x1200 control.
void ProjectView::syncControlSize() {
  if (!FProject) return;
  const qreal Ratio = devicePixelRatioF();
  FProject->SetControlSize(QSize(int(std::lrint(width() * Ratio)), int(std::lrint(height() * Ratio))));
}

void ProjectView::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  // With no project, the window colour must be filled here, because the opaque-paint attribute
  // means nothing else clears the widget.
  if (!FProject) {
    Painter.fillRect(rect(), palette().window());
    return;
  }
  // The size is synced again before each paint, since the device pixel ratio can change, for
  // example when the window moves to another screen, without a resize event.
  syncControlSize();
  FProject->PaintBuffer();
  const TBitmap32& Buffer = FProject->Buffer();
  if (Buffer.Width() <= 0 || Buffer.Height() <= 0) return;
  // The buffer is opaque (the view's background is painted first); it is wrapped, not copied.
  QImage Image(reinterpret_cast<const uchar*>(Buffer.Bits()), Buffer.Width(), Buffer.Height(),
               Buffer.Width() * int(sizeof(TColor32)), QImage::Format_RGB32);
  // The image is in device pixels; giving it the same ratio makes Qt draw it at the widget's
  // logical size, one image pixel per physical pixel.
  Image.setDevicePixelRatio(devicePixelRatioF());
  Painter.drawImage(QPointF(0, 0), Image);
}

void ProjectView::resizeEvent(QResizeEvent*) { syncControlSize(); }

void ProjectView::mousePressEvent(QMouseEvent* Event) {
  const std::optional<TMouseButton> Button = mouseButton(Event->button());
  if (!acceptsInput() || !Button) return;
  // Focus is taken on click so that later key presses go to the project.
  setFocus(Qt::MouseFocusReason);
  const QPoint P = toControl(Event->position());
  FProject->MouseDown(*Button, shiftState(Event->modifiers(), Event->buttons()), P.x(), P.y());
  followCursor();
  Q_EMIT inputHandled();
}

void ProjectView::mouseMoveEvent(QMouseEvent* Event) {
  if (!acceptsInput()) return;
  const QPoint P = toControl(Event->position());
  FProject->MouseMove(shiftState(Event->modifiers(), Event->buttons()), P.x(), P.y());
  followCursor();
  // Moves are forwarded even while hovering, but inputHandled is emitted only while a button is
  // held.
  if (Event->buttons() != Qt::NoButton) Q_EMIT inputHandled();
}

void ProjectView::mouseReleaseEvent(QMouseEvent* Event) {
  const std::optional<TMouseButton> Button = mouseButton(Event->button());
  if (!acceptsInput() || !Button) return;
  const QPoint P = toControl(Event->position());
  // For a release, Qt's buttons() no longer includes the released button, so the shift state lists
  // only the buttons still held.
  FProject->MouseUp(*Button, shiftState(Event->modifiers(), Event->buttons()), P.x(), P.y());
  followCursor();
  Q_EMIT inputHandled();
  // The context-menu signal is emitted after the project has handled the release, so the menu sees
  // any selection change made by that right click.
  if (*Button == mbRight) Q_EMIT contextMenuRequested(Event->globalPosition().toPoint());
}

// Qt delivers this event in place of the second press; it is forwarded as a MouseDown with
// ssDouble added, and a left double click also requests the properties window.
void ProjectView::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (!acceptsInput()) return;
  const std::optional<TMouseButton> Button = mouseButton(Event->button());
  if (!Button) return;
  const QPoint P = toControl(Event->position());
  FProject->MouseDown(*Button, shiftState(Event->modifiers(), Event->buttons()) | ssDouble, P.x(), P.y());
  Q_EMIT inputHandled();
  if (*Button == mbLeft) Q_EMIT propertiesRequested();
}

void ProjectView::keyPressEvent(QKeyEvent* Event) {
  if (!acceptsInput()) return QWidget::keyPressEvent(Event);
  // Key events carry no button state, so the currently held mouse buttons are read from
  // QGuiApplication.
  FProject->KeyDown(Event->key(), shiftState(Event->modifiers(), QGuiApplication::mouseButtons()));
  followCursor();
  // The base handler runs on both paths, so unhandled keys still propagate to the parent widget.
  QWidget::keyPressEvent(Event);
}

void ProjectView::keyReleaseEvent(QKeyEvent* Event) {
  if (!acceptsInput()) return QWidget::keyReleaseEvent(Event);
  FProject->KeyUp(Event->key(), shiftState(Event->modifiers(), QGuiApplication::mouseButtons()));
  followCursor();
  QWidget::keyReleaseEvent(Event);
}

// Runs even while input is blocked, so the project's hover state and the widget cursor are always
// cleared when the pointer leaves.
void ProjectView::leaveEvent(QEvent*) {
  if (!FProject) return;
  FProject->MouseLeave();
  unsetCursor();
}

// A cursor id of 0, or no overlays at all, restores the default cursor; the tooltip shows the
// overlays' hint, or is cleared when there are no overlays.
void ProjectView::followCursor() {
  const TGR32_EditingOverlays* Overlays = editingOverlays(FProject);
  const TCursor Cursor = Overlays ? Overlays->Input().Cursor() : 0;
  if (Cursor == 0) {
    unsetCursor();
  } else {
    setCursor(cursorById(Cursor));
  }
  setToolTip(Overlays ? Overlays->Hint() : QString());
}

}  // namespace velmino
