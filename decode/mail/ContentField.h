// A structured field such as Content-Type or Content-Disposition: its value and its parameters,
// with RFC 2231's continuations and character sets and the RFC 2047 words mail programs put in
// quoted parameters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CContentField {
public:
    // Reads an unfolded field value: "text/plain; charset=iso-2022-jp".
    explicit CContentField(std::string_view value);

    // The value before the parameters, in lower case ("text/plain", "attachment").
    const std::string& Value() const noexcept { return m_value; }
    // A parameter's bytes as written (quotes and continuations undone, %XX of the extended form
    // decoded), for boundaries and charsets; none when it is not there.
    std::optional<std::string> Raw(std::string_view name) const;
    // A parameter as readable text (UTF-8): its character set applied, encoded words decoded.
    std::optional<std::string> Text(std::string_view name) const;

private:
    struct Param {
        std::string name; // lower case, without "*" and section number
        std::string bytes;
        std::string charset; // of the extended form (name*= or name*0*=)
        bool bExtended = false;
    };
    const Param* FindParam(std::string_view name) const;

    std::string m_value;
    std::vector<Param> m_params;
};
