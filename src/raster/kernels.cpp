/*
 * Defines each reconstruction kernel's weight as a function of distance, plus a registry that
 * creates kernels by class name. Each Filter takes the absolute distance first, so every curve is
 * symmetric, and returns 0 beyond its support. The registry is a list of name and factory pairs
 * built once on first use. createKernel scans that list, and kernelClassNames returns the names in
 * registration order.
 */
#include "raster/kernels.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

double sinc(double X) {
  // This is the limit of sin(x)/x at 0; dividing there would give NaN.
  if (X == 0.0) return 1.0;
  const double P = Pi * X;
  return std::sin(P) / P;
}

}  // namespace

// Both ends, plus and minus 0.5, are included here, while the other kernels exclude the end of
// their support.
double TBoxKernel::Filter(double X) const { return std::abs(X) <= 0.5 ? 1.0 : 0.0; }

double TLinearKernel::Filter(double X) const {
  X = std::abs(X);
  return X < 1.0 ? 1.0 - X : 0.0;
}

double TCosineKernel::Filter(double X) const {
  X = std::abs(X);
  return X < 1.0 ? 0.5 * (1.0 + std::cos(Pi * X)) : 0.0;
}

double TSplineKernel::Filter(double X) const {
  X = std::abs(X);
  // Gives 2/3 at the centre and 1/6 at distance 1, so source samples are not reproduced exactly.
  if (X < 1.0) return (4.0 - 6.0 * X * X + 3.0 * X * X * X) / 6.0;
  if (X < 2.0) {
    const double T = 2.0 - X;
    return T * T * T / 6.0;
  }
  return 0.0;
}

double TCubicKernel::Filter(double X) const {
  constexpr double A = -0.5;
  X = std::abs(X);
  // Gives 1 at 0 and 0 at distances 1 and 2, so sampling on whole pixels returns the source
  // values.
  if (X < 1.0) return ((A + 2.0) * X - (A + 3.0)) * X * X + 1.0;
  if (X < 2.0) return ((A * X - 5.0 * A) * X + 8.0 * A) * X - 4.0 * A;
  return 0.0;
}

double TMitchellKernel::Filter(double X) const {
  constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
  X = std::abs(X);
  // At 0 this is (6 - 2B)/6, about 0.889.
  if (X < 1.0)
    return ((12 - 9 * B - 6 * C) * X * X * X + (-18 + 12 * B + 6 * C) * X * X + (6 - 2 * B)) / 6.0;
  if (X < 2.0)
    return ((-B - 6 * C) * X * X * X + (6 * B + 30 * C) * X * X + (-12 * B - 48 * C) * X + (8 * B + 24 * C)) / 6.0;
  return 0.0;
}

double THermiteKernel::Filter(double X) const {
  X = std::abs(X);
  // At 0.5 this is (1 - 3) * 0.25 + 1 = 0.5.
  return X < 1.0 ? (2.0 * X - 3.0) * X * X + 1.0 : 0.0;
}

double TLanczosKernel::Filter(double X) const {
  X = std::abs(X);
  return X < 3.0 ? sinc(X) * sinc(X / 3.0) : 0.0;
}

double TGaussianKernel::Filter(double X) const {
  X = std::abs(X);
  return X < 2.0 ? std::exp(-2.0 * X * X) : 0.0;  // sigma 0.5: exp(-x^2 / (2 sigma^2))
}

double TSinshKernel::Filter(double X) const {
  X = std::abs(X);
  return X < 2.0 ? 1.0 / std::cosh(Pi * X * 0.75) : 0.0;
}

double TAlbrechtKernel::Filter(double X) const {
  X = std::abs(X);
  if (X >= 3.0) return 0.0;
  // Four-term cosine-sum window centred on 0, reaching 0 at the support edge.
  const double T = Pi * (X / 3.0 + 1.0);
  // At X = 0, T is pi and the terms sum to 1; at X = 3, T is 2 pi and they nearly cancel.
  const double Window = 0.35875 - 0.48829 * std::cos(T) + 0.14128 * std::cos(2 * T) - 0.01168 * std::cos(3 * T);
  return sinc(X) * Window;
}

namespace {

using KernelFactory = std::function<std::unique_ptr<TCustomKernel>()>;

template <class K>
std::pair<QString, KernelFactory> entry() {
  return {QString::fromLatin1(K::Name), [] { return std::make_unique<K>(); }};
}

const std::vector<std::pair<QString, KernelFactory>>& registry() {
  // Function-local static, built on the first call; this order is the order kernelClassNames
  // returns.
  static const std::vector<std::pair<QString, KernelFactory>> Kernels = {
      entry<TBoxKernel>(),     entry<TLinearKernel>(),  entry<TCosineKernel>(),  entry<TSplineKernel>(),
      entry<TCubicKernel>(),   entry<TMitchellKernel>(), entry<THermiteKernel>(), entry<TLanczosKernel>(),
      entry<TGaussianKernel>(), entry<TSinshKernel>(),   entry<TAlbrechtKernel>()};
  return Kernels;
}

}  // namespace

std::unique_ptr<TCustomKernel> createKernel(const QString& ClassName) {
  // Names compare by exact QString equality, and the first match wins.
  for (const auto& [Name, Factory] : registry())
    if (Name == ClassName) return Factory();
  return nullptr;
}

QStringList kernelClassNames() {
  QStringList Names;
  for (const auto& Entry : registry()) Names << Entry.first;
  return Names;
}
