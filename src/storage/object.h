// Root types of the object model: every object that can be the target of a history step or the sender
// of a notification derives from TObject; persistent model classes derive from TPersistent.
#pragma once

#include <functional>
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

// Message of EGR32_VyxException for a constructor called without its owner.
inline std::string badConstructorMessage(const char* Constructor) {
  return std::string("Bad constructor from \"") + Constructor + "\"";
}
