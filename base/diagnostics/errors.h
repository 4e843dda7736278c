#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Tidewell {

// The base of every error that our own code throws.
class Error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class NullReferenceError : public Error {
public:
  using Error::Error;
};

class InvalidCastError : public Error {
public:
  using Error::Error;
};

// Text or a document that cannot be read as what it should be.
class FormatError : public Error {
public:
  using Error::Error;
};

// A missing key, an index out of range, the first of an empty list.
class NotFoundError : public Error {
public:
  using Error::Error;
};

// The end of a cancelled task. It is no failure and is never reported.
class CancelledError : public Error {
public:
  CancelledError() : Error("The operation was cancelled.") {}
};

std::string MessageOf(const std::exception_ptr& error);
bool IsCancellation(const std::exception_ptr& error);

// The cancellation that a cancelled task ends with; one for all, so that it is told apart without being thrown.
const std::exception_ptr& Cancellation();

}  // namespace Tidewell
