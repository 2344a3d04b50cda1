#pragma once
// The failures that checked accessors throw, and that handlers catch and record by name
// ("<action text> NilObjectException"). Never thrown by undefined behaviour: only by checks.
#include <stdexcept>
#include <string>

class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& message = {}) : std::runtime_error(message) {}
    // The class name as the action log records it.
    virtual const char* name() const noexcept { return "RuntimeException"; }
};

class NilObjectException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    const char* name() const noexcept override { return "NilObjectException"; }
};

class OutOfBoundsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    const char* name() const noexcept override { return "OutOfBoundsException"; }
};

class TypeMismatchException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    const char* name() const noexcept override { return "TypeMismatchException"; }
};
