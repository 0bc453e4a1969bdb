#pragma once

#include <string>

// What a call into the text driver ended with: done, refused (the call returned false), or an
// error carrying the driver's own text.
struct DriverStatus {
    enum Kind { Done, Refused, Error };
    Kind kind = Done;
    std::string text;

    bool Ok() const { return kind == Done; }
    static DriverStatus Refusal(std::string text) { return {Refused, std::move(text)}; }
    static DriverStatus Failure(std::string text) { return {Error, std::move(text)}; }
};

// A connection of our small text driver: a folder whose delimited text files are tables, described
// by the folder's "schema.ini".
class CTextDriverDatabase
{
public:
    // Takes the folder from the DEFAULTDIR attribute, which runs to the end of the connection
    // string (a folder name may hold ';'). False when there is none or it is not a readable folder.
    bool OpenEx(const std::string& connect);
    void Close() { m_directory.clear(); }

    bool IsOpen() const { return !m_directory.empty(); }
    // Ends with '/'.
    const std::string& Directory() const { return m_directory; }

private:
    std::string m_directory;
};
