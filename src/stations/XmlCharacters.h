#pragma once

// Texts that every conforming XML 1.0 parser reads: the program keeps only
// characters XML allows in the texts of stations, groups and projects, and
// in every file it writes.

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "files/ReadOnlyFile.h"

class CDiskFileState;

// Tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD and
// U+10000 to U+10FFFF.
bool IsXmlCharacter(char32_t code);

// The UTF-8 text with every character XML does not allow (the C0 controls
// other than tab, line feed and carriage return, a NUL included, the
// surrogates, U+FFFE and U+FFFF) and every byte that is not part of a
// well-formed UTF-8 sequence replaced by a space. Text after a NUL is kept.
std::string ToXmlText(std::string_view text);
// Whether ToXmlText would leave the text as it is.
bool IsXmlText(std::string_view text);

// Every value and attribute value of the node and all nodes below it made
// XML text in place.
void CleanXmlTree(pugi::xml_node node);

// An XML document's bytes (UTF-8 or an ASCII-compatible encoding) with the
// character references ("&#11;", "&#x0;") to characters XML does not allow
// made references to a space, outside CDATA sections, comments and
// processing instructions; none when there is no such reference (the bytes
// are then used as they are) or the document is in UTF-16 or UTF-32. A
// parser would otherwise either refuse the document or end the text at a
// NUL.
std::optional<std::string> CleanXmlCharacterReferences(std::string_view bytes);

// Reads the file at path into document as xml_document::load_file does, with
// its character references cleaned first and every text read made XML text,
// so that nothing is lost at a NUL and the document saves as XML again. The
// file's bytes are read once, into a block the document then owns and
// parses in place (the document's texts are in it). Only
// a regular file of at most limit.largest bytes is read (CReadOnlyFile): for
// a path that names anything else or a larger file the status is
// status_io_error and problem (when given) receives
// DescribeReadProblem ("it is a named pipe, not a regular file").
// When there is not enough memory to read or clean the file the status is
// status_out_of_memory and problem says so. A path with no file is
// status_file_not_found; one that cannot be opened otherwise (permission,
// a loop of symbolic links, a path too long) status_io_error, problem
// saying why (DescribeFileProblem). readState (when given) receives the
// state of the file read (its identity and the digest of its bytes) once
// the file is read whole.
pugi::xml_parse_result LoadXmlFileAsXmlText(pugi::xml_document& document, const std::string& path,
                                            const FileSizeLimit& limit, unsigned options,
                                            pugi::xml_encoding encoding = pugi::encoding_auto,
                                            std::string* problem = nullptr, CDiskFileState* readState = nullptr);
