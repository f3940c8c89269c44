// Reconstruction kernels for TKernelResampler, looked up by class name ("TCubicKernel" …).
// Filter(x) is the kernel's weight at distance x (in source pixels); Width() is its support radius.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TCustomKernel {
 public:
  virtual ~TCustomKernel() = default;
  virtual QString ClassName() const = 0;
  virtual double Filter(double X) const = 0;
  virtual double Width() const = 0;
  virtual std::unique_ptr<TCustomKernel> Clone() const = 0;
};

// Shared boilerplate of the concrete kernels: the class name and copying.
template <class Derived>
class TKernelBase : public TCustomKernel {
 public:
  QString ClassName() const override { return QString::fromLatin1(Derived::Name); }
  std::unique_ptr<TCustomKernel> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// 1 inside half a pixel: box averaging.
class TBoxKernel : public TKernelBase<TBoxKernel> {
 public:
  static constexpr const char* Name = "TBoxKernel";
  double Filter(double X) const override;
  double Width() const override { return 0.5; }
};

// Tent: linear interpolation.
class TLinearKernel : public TKernelBase<TLinearKernel> {
 public:
  static constexpr const char* Name = "TLinearKernel";
  double Filter(double X) const override;
  double Width() const override { return 1.0; }
};

// Raised cosine over one pixel.
class TCosineKernel : public TKernelBase<TCosineKernel> {
 public:
  static constexpr const char* Name = "TCosineKernel";
  double Filter(double X) const override;
  double Width() const override { return 1.0; }
};

// Cubic B-spline (smooth, slightly blurring).
class TSplineKernel : public TKernelBase<TSplineKernel> {
 public:
  static constexpr const char* Name = "TSplineKernel";
  double Filter(double X) const override;
  double Width() const override { return 2.0; }
};

// Interpolating cubic convolution with a = -0.5.
class TCubicKernel : public TKernelBase<TCubicKernel> {
 public:
  static constexpr const char* Name = "TCubicKernel";
  double Filter(double X) const override;
  double Width() const override { return 2.0; }
};

// Mitchell-Netravali cubic with B = C = 1/3.
class TMitchellKernel : public TKernelBase<TMitchellKernel> {
 public:
  static constexpr const char* Name = "TMitchellKernel";
  double Filter(double X) const override;
  double Width() const override { return 2.0; }
};

// Hermite smoothstep over one pixel.
class THermiteKernel : public TKernelBase<THermiteKernel> {
 public:
  static constexpr const char* Name = "THermiteKernel";
  double Filter(double X) const override;
  double Width() const override { return 1.0; }
};

// Windowed sinc with three lobes.
class TLanczosKernel : public TKernelBase<TLanczosKernel> {
 public:
  static constexpr const char* Name = "TLanczosKernel";
  double Filter(double X) const override;
  double Width() const override { return 3.0; }
};

// Gaussian with sigma 0.5 (cut at 4 sigma).
class TGaussianKernel : public TKernelBase<TGaussianKernel> {
 public:
  static constexpr const char* Name = "TGaussianKernel";
  double Filter(double X) const override;
  double Width() const override { return 2.0; }
};

// Hyperbolic secant bell, a soft kernel with long tails.
class TSinshKernel : public TKernelBase<TSinshKernel> {
 public:
  static constexpr const char* Name = "TSinshKernel";
  double Filter(double X) const override;
  double Width() const override { return 2.0; }
};

// Sinc windowed by a four-term cosine window, three lobes: sharper than the cubic, fewer ripples
// than the Lanczos kernel.
class TAlbrechtKernel : public TKernelBase<TAlbrechtKernel> {
 public:
  static constexpr const char* Name = "TAlbrechtKernel";
  double Filter(double X) const override;
  double Width() const override { return 3.0; }
};

// Registry: a new kernel of that class name, nullptr for an unknown name.
std::unique_ptr<TCustomKernel> createKernel(const QString& ClassName);
QStringList kernelClassNames();
