// Reading a date code: from the typed text to its three fields. Nothing
// here knows what the fields mean.
#ifndef HDSTAMP_READ_CODE_H
#define HDSTAMP_READ_CODE_H

#include <string_view>

namespace hdstamp {

// Reads one field of a date code with the lenient rule of atoi: leading
// white space, one optional sign, then decimal digits up to the first
// character that is not one. A field without digits (empty, letters) reads
// as 0. Returns 0 and stores the value, or -1 and stores nothing when the
// value does not fit an int. Reads only the bytes of the view.
int read_field(std::string_view field, int* value) noexcept;

// Cuts a date code into its year, week and day fields. The year field is
// always the first two characters. A four-character code is YYWD, the
// five-character form with the week's leading zero left out; any other
// length is YYWWD with the day field running to the end. Positions past the
// end of a short code read as empty fields.
//
// On success the year and week fields are in [-9, 99] (two characters at
// most) and the day field is any int. Returns 0, or -1 (storing nothing)
// when a field does not fit an int; only the open-ended day field can.
int cut_code(std::string_view code, int* year_field, int* week_field, int* day_field) noexcept;

} // namespace hdstamp

#endif // HDSTAMP_READ_CODE_H
