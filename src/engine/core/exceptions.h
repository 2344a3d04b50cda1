#pragma once
// The failures that checked accessors throw, and that handlers catch and record by name
// ("<action text> NilObjectException"). Never thrown by undefined behaviour: only by checks.
#include <stdexcept>
#include <string>
#include <utility>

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

// Raised by the file and string wrappers (core/fsref.h, core/cfstring.h) for a bad argument.
// The three-name form gives "Class.Method: text." (a text ending in "." so ends in "..").
class InvalidParameterException : public RuntimeException {
public:
    explicit InvalidParameterException(const std::string& message) : RuntimeException(message) {}
    InvalidParameterException(const std::string& className, const std::string& methodName, const std::string& text)
        : RuntimeException(className + "." + methodName + ": " + text + ".")
    {
    }
    const char* name() const noexcept override { return "InvalidParameterException"; }
};

// A system call failed: its name and its result code (errno on this platform). No message.
class MacOSException : public RuntimeException {
public:
    MacOSException(std::string functionName, int errorCode)
        : m_functionName(std::move(functionName)), m_errorCode(errorCode)
    {
    }
    const std::string& FunctionName() const { return m_functionName; }
    int ErrorCode() const { return m_errorCode; }
    const char* name() const noexcept override { return "MacOSException"; }

private:
    std::string m_functionName;
    int m_errorCode;
};

// A string or other value could not be made: which class, method and call failed. No message.
class CFTypeRefException : public RuntimeException {
public:
    CFTypeRefException(std::string className, std::string methodName, std::string functionName)
        : m_className(std::move(className)),
          m_methodName(std::move(methodName)),
          m_functionName(std::move(functionName))
    {
    }
    const std::string& ClassName() const { return m_className; }
    const std::string& MethodName() const { return m_methodName; }
    const std::string& FunctionName() const { return m_functionName; }
    // "Class.Method: Function failed."
    std::string logLine() const { return m_className + "." + m_methodName + ": " + m_functionName + " failed."; }
    // Writes logLine() to the system's diagnostic log (standard error).
    void Log() const;
    const char* name() const noexcept override { return "CFTypeRefException"; }

private:
    std::string m_className;
    std::string m_methodName;
    std::string m_functionName;
};
