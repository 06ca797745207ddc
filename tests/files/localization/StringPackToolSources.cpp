// The string-pack builder's own source and writer, compiled into the tests so
// that every fixture pack is made by the same code as the bundle's packs.
#include "../../../tools/stringpack/StringPackWriter.cpp"
#include "../../../tools/stringpack/StringSource.cpp"
