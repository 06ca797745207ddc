#pragma once
// Same-width string functions for 8-bit (UTF-8) and 16-bit text, with the C
// library's semantics unless noted. 16-bit text is handled unit by unit.

#include <cstddef>

namespace Qorv::StdC {

size_t Strlen(const char* text);
size_t Strlen(const char16_t* text);

// BSD strlcpy: copies at most capacity - 1 units, terminates when capacity > 0
// and returns the source length (a result >= capacity means the copy was cut).
size_t Strlcpy(char* dest, const char* source, size_t capacity);
size_t Strlcpy(char16_t* dest, const char16_t* source, size_t capacity);

char* Strcpy(char* dest, const char* source);
char16_t* Strcpy(char16_t* dest, const char16_t* source);
char* Strncpy(char* dest, const char* source, size_t count);
char16_t* Strncpy(char16_t* dest, const char16_t* source, size_t count);
char* Strcat(char* dest, const char* source);

// Comparisons of unsigned units; the result's sign orders the strings.
int Strcmp(const char* a, const char* b);
int Strcmp(const char16_t* a, const char16_t* b);
int Strncmp(const char* a, const char* b, size_t count);

// Each byte is read as a signed 8-bit value and compared with `c` unchanged,
// so a byte above 127 is found only when passed as a negative value.
char* Strchr(const char* text, int c);
char* Strrchr(const char* text, int c);
char16_t* Strchr(const char16_t* text, char16_t c);

char* Strstr(const char* text, const char* pattern);
char16_t* Strstr(const char16_t* text, const char16_t* pattern);

// Case-insensitive by ASCII folding; the result is the difference of the
// folded units (16-bit units above 255 compare as they are).
int Stricmp(const char* a, const char* b);
int Stricmp(const char16_t* a, const char16_t* b);
int Strnicmp(const char* a, const char* b, size_t count);
char* Stristr(const char* text, const char* pattern);

// Lower-cases the ASCII letters in place; returns `text`.
char* Strlwr(char* text);
char16_t* Strlwr(char16_t* text);

// Re-entrant strtok: `context` keeps the position between calls.
char* Strtok(char* text, const char* delimiters, char** context);

// Fills `count` 16-bit units with `value`; returns `dest`.
void* Memset16(void* dest, unsigned short value, size_t count);

} // namespace Qorv::StdC
