// velmino-bench-cli: runs one imaging job of Velmino's engine on a file, the way the application does
// it, so that a script can time the whole process against a reference tool doing the same job.
//
//   velmino-bench-cli shrink IN OUT W H       decode IN at (at least) W x H, shrink with the cubic kernel
//   velmino-bench-cli rotate IN OUT DEGREES   rotate with bilinear sampling onto the rotated bounds
//   velmino-bench-cli shadow IN OUT SIGMA DX DY  drop shadow: blurred alpha, offset, image on top
//   velmino-bench-cli decode IN...            decode each file at full size, as a render loads a photo
//   velmino-bench-cli make-photo OUT W H      write a test picture (smooth colours plus detail)
//   velmino-bench-cli make-cutout OUT W H     write an RGBA picture with a transparent surround
//   velmino-bench-cli png IN OUT              write IN as PNG through our encoder
//   velmino-bench-cli png-qt IN OUT           write IN as PNG through Qt's writer (for the file size)
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>

#include "imaging/bitmap.h"
#include "imaging/image_files.h"
#include "imaging/soft_shadow.h"
#include "raster/resamplers.h"
#include "raster/transforms.h"

namespace {

int fail(const char* Message) {
  std::fprintf(stderr, "velmino-bench-cli: %s\n", Message);
  return 2;
}

int shrink(const QString& In, const QString& Out, int W, int H) {
  TGR32_Bitmap Source;
  if (!Source.LoadImageEn(In, QPoint(W, H))) return fail("cannot read the input");
  Source.ApplyResampler(QStringLiteral("TKernelResampler"), pamSafe, QStringLiteral("TCubicKernel"));
  TGR32_Bitmap Result;
  Result.SetSize(W, H);
  Result.Draw(Result.BoundsRect(), Source.BoundsRect(), Source);
  return Result.SaveImageEn(Out) ? 0 : fail("cannot write the output");
}

int rotate(const QString& In, const QString& Out, double Degrees) {
  TGR32_Bitmap Source;
  if (!Source.LoadImageEn(In)) return fail("cannot read the input");
  Source.ApplyResampler(QStringLiteral("TLinearResampler"), pamTransparentEdge);
  TAffineTransformation T;
  T.SetSrcRect(QRectF(0, 0, Source.Width(), Source.Height()));
  T.Rotate(0, 0, Degrees);
  const QRectF Bounds = T.GetTransformedBounds();
  T.Translate(-Bounds.left(), -Bounds.top());
  TGR32_Bitmap Result;
  Result.SetSize(int(std::ceil(Bounds.width())), int(std::ceil(Bounds.height())));
  Result.Clear(clTransparent32);
  Transform(Result, Source, T);
  return Result.SaveImageEn(Out) ? 0 : fail("cannot write the output");
}

int shadow(const QString& In, const QString& Out, float Sigma, float Dx, float Dy) {
  TGR32_Bitmap Bitmap;
  if (!Bitmap.LoadImageEn(In)) return fail("cannot read the input");
  // DrawShadow takes distance and softness relative to (width + height); convert from pixels.
  const float Unit = float(Bitmap.Width() + Bitmap.Height());
  const float Length = std::hypot(Dx, Dy) / (Unit / 50.0f);
  // Angle 0 casts the shadow straight down; the offset is (-sin a, cos a) times the distance.
  const float Angle = float(std::atan2(-Dx, Dy) * 180.0 / M_PI);
  const float Smooth = 2.0f * Sigma / (Unit / 500.0f);
  DrawShadow(Bitmap, clBlack32, Length, Angle, Smooth);
  return Bitmap.SaveImageEn(Out) ? 0 : fail("cannot write the output");
}

int decode(const QStringList& Files) {
  for (const QString& File : Files) {
    TGR32_Bitmap Bitmap;
    if (!Bitmap.LoadImageEn(File)) return fail("cannot read an input");
  }
  return 0;
}

int png(const QString& In, const QString& Out, bool Ours) {
  const QImage Image(In);
  if (Image.isNull()) return fail("cannot read the input");
  const bool Written = Ours ? writeImageFile(Out, Image, "png") : Image.save(Out, "png");
  return Written ? 0 : fail("cannot write the output");
}

QImage photo(int W, int H) {
  QImage Image(W, H, QImage::Format_ARGB32);
  QPainter Painter(&Image);
  QLinearGradient Sky(0, 0, W, H);
  Sky.setColorAt(0, QColor(40, 90, 200));
  Sky.setColorAt(1, QColor(250, 200, 120));
  Painter.fillRect(Image.rect(), Sky);
  QRandomGenerator Random(7);
  for (int I = 0; I < 400; ++I) {
    Painter.setBrush(QColor::fromRgb(Random.generate() | 0xFF000000u));
    Painter.setPen(Qt::NoPen);
    Painter.drawEllipse(QPointF(Random.bounded(W), Random.bounded(H)), Random.bounded(W / 20 + 1), Random.bounded(H / 20 + 1));
  }
  return Image;
}

QImage cutout(int W, int H) {
  QImage Image(W, H, QImage::Format_ARGB32);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setBrush(QBrush(photo(W, H)));
  Painter.setPen(Qt::NoPen);
  Painter.drawRoundedRect(QRectF(W * 0.1, H * 0.1, W * 0.8, H * 0.8), W * 0.05, W * 0.05);
  return Image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication App(argc, argv);
  const QStringList A = App.arguments();
  const QString Verb = A.value(1);
  if (Verb == "shrink" && A.size() == 6) return shrink(A[2], A[3], A[4].toInt(), A[5].toInt());
  if (Verb == "rotate" && A.size() == 5) return rotate(A[2], A[3], A[4].toDouble());
  if (Verb == "shadow" && A.size() == 7) return shadow(A[2], A[3], A[4].toFloat(), A[5].toFloat(), A[6].toFloat());
  if (Verb == "decode" && A.size() >= 3) return decode(A.mid(2));
  if ((Verb == "png" || Verb == "png-qt") && A.size() == 4) return png(A[2], A[3], Verb == "png");
  if (Verb == "make-photo" && A.size() == 5) return photo(A[3].toInt(), A[4].toInt()).save(A[2], nullptr, 95) ? 0 : 2;
  if (Verb == "make-cutout" && A.size() == 5) return cutout(A[3].toInt(), A[4].toInt()).save(A[2]) ? 0 : 2;
  return fail("usage: shrink IN OUT W H | rotate IN OUT DEGREES | shadow IN OUT SIGMA DX DY | decode IN... | make-photo OUT W H | make-cutout OUT W H | png IN OUT | png-qt IN OUT");
}
