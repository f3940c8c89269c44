// Root types of the object model: every object that can be the target of a history step or the sender
// of a notification derives from TObject; persistent model classes derive from TPersistent.
#pragma once

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// Base of the persistent model classes. Assign copies the persistent properties of another object of a
// compatible class; the default implementation copies nothing and returns false.
class TPersistent : public TObject {
 public:
  virtual bool Assign(const TPersistent& Source) { return false; }
};

// A notification: the handler bound to its object, called with the sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The model's own exception: raised only for an object constructed without its required owner and for
// a temporary folder that cannot be created.
class EGR32_VyxException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failure being handled, in words: memory that could not be had, or the exception's own message.
// Only inside a catch block.
inline std::string currentFailureReason() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "not enough memory";
  } catch (const std::exception& Error) {
    return Error.what();
  } catch (...) {
    return "an unexpected failure";
  }
}

// Message of EGR32_VyxException for a constructor called without its owner.
inline std::string badConstructorMessage(const char* Constructor) {
  return std::string("Bad constructor from \"") + Constructor + "\"";
}

// Switches an object's rebuild notification off for a scope and restores it afterwards: work that is
// not a change of the document (reloading pixels to render, drawing) tells no owner.
template <class T>
class QuietRebuild {
 public:
  explicit QuietRebuild(T& Object) : FObject(Object), FEnable(Object.RebuildEnable()) {
    Object.SetRebuildEnable(false);
  }
  ~QuietRebuild() { FObject.SetRebuildEnable(FEnable); }
  QuietRebuild(const QuietRebuild&) = delete;
  QuietRebuild& operator=(const QuietRebuild&) = delete;

 private:
  T& FObject;
  bool FEnable;
};
