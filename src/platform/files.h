// File access at the edge: the commands open their files through FileSystem,
// so tests run them on in-memory files and only DiskFileSystem touches disk.
//
// No file is ever written in place. ReplaceFiles writes each new file to a
// temporary file beside the old one, makes it durable and closes it, and only
// then renames it over the old file: a reader, a crash or a full disk finds
// either the old file byte for byte or the whole new one.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/status.h"

namespace brigades {

enum class PathKind { kMissing, kFolder, kOther };

// What the stream of an open file throws when a read fails midway (an
// input/output error), rather than ending its data there as if the file
// ended: kNotOpened with the reason. Stream functions that catch it, such as
// read(), leave the stream bad instead.
class ReadFailure : public std::runtime_error {
 public:
  explicit ReadFailure(Status where)
      : std::runtime_error(where.ToString()), where_(std::move(where)) {}
  const Status& Where() const { return where_; }

 private:
  Status where_;
};

// A temporary file being written. Its bytes take no other file's place until
// FileSystem::Rename moves it; destroying it closes it without removing it.
class TemporaryFile {
 public:
  virtual ~TemporaryFile() = default;
  // The name under which FileSystem reaches the file (for Rename and Remove).
  virtual const std::string& Name() const = 0;
  virtual std::ostream& Stream() = 0;
  // Flushes the stream, makes the bytes durable and closes the file;
  // kWriteFailed with the reason when any of these failed (the stream failed
  // earlier, the disk is full).
  virtual Status Close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The file's bytes in `*in`; kNotOpened, with the reason, when it cannot
  // be opened for reading.
  virtual Status OpenForReading(const std::string& name, std::unique_ptr<std::istream>* in) = 0;
  // A new, empty file in `*file`, in the folder of `name` under a name no
  // file has, with the permissions of `name` when that exists. kNotCreated,
  // with the reason and nothing created, when `name` could not be written in
  // place: it is a folder, or an existing file that is not writable (a
  // read-only file keeps its bytes), or the folder takes no new files.
  virtual Status CreateTemporaryBeside(const std::string& name,
                                       std::unique_ptr<TemporaryFile>* file) = 0;
  // Puts the file `from` in the place of `to` in one step, replacing a file of
  // that name; kNotRenamed, with the reason, when it could not, and then
  // nothing changed.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  // Deletes the file; false when it could not be deleted.
  virtual bool Remove(const std::string& name) = 0;
  virtual PathKind KindOf(const std::string& name) = 0;
};

// Files by name, relative to the current working directory. Only regular
// files are opened for reading: a directory, a named pipe, a device or a
// socket cannot be read (refused at once, without waiting or reading). A name
// that is a symbolic link is replaced where the link points, so the link stays.
// Creating a temporary file also removes those of the same file that a killed
// process left behind more than a day ago (".result.txt.<8 letters or
// digits>.tmp", the user's own regular files of exactly that pattern).
class DiskFileSystem : public FileSystem {
 public:
  Status OpenForReading(const std::string& name, std::unique_ptr<std::istream>* in) override;
  Status CreateTemporaryBeside(const std::string& name,
                               std::unique_ptr<TemporaryFile>* file) override;
  Status Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& name) override;
  PathKind KindOf(const std::string& name) override;
};

// The files of `base` inside `folder`: every name is taken relative to it.
// `base` must outlive this.
class FolderFileSystem : public FileSystem {
 public:
  FolderFileSystem(FileSystem& base, std::string folder);
  Status OpenForReading(const std::string& name, std::unique_ptr<std::istream>* in) override;
  Status CreateTemporaryBeside(const std::string& name,
                               std::unique_ptr<TemporaryFile>* file) override;
  Status Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& name) override;
  PathKind KindOf(const std::string& name) override;

 private:
  std::string InFolder(const std::string& name) const;

  FileSystem& base_;
  std::string prefix_;
};

// One file to write: its name and what writes its bytes. `write` returns
// false to give the file up; a stream it leaves failed gives it up too.
struct NewFile {
  std::string name;
  std::function<bool(std::ostream& out)> write;
};

struct ReplaceResult {
  // Ok when every file holds its new bytes; else the file that failed, with
  // the reason: kNotCreated (it could not be written in place, see
  // CreateTemporaryBeside), kWriteFailed (writing, making durable or closing
  // its temporary file failed, or keeping its old bytes did), kNotRenamed
  // (the temporary could not take its place), kNotRestored (as kNotRenamed,
  // and an earlier file could not be put back).
  Status status;
  // kNotRestored: the earlier file that holds its new bytes, and the name
  // under which its old bytes were kept.
  std::string unrestored_name;
  std::string kept_copy_name;

  bool Replaced() const { return status.Ok(); }
};

// Replaces every file of `new_files` (distinct names) with what its `write`
// produces: all of them, or none.
//
// Every new file is written to a temporary file beside its old one, made
// durable and closed before any old file is touched; any failure until then
// removes the temporaries and leaves every old file as it was. Then each
// file but the last that exists gets a copy of its old bytes beside it (a
// failure here also changes nothing), and the temporaries are renamed over
// their files in order. A rename that fails puts the files renamed before it
// back from their copies (or removes them where there was no file) and
// reports kNotRenamed: the files are all old again. Only when putting one back
// fails too (kNotRestored) do old and new files stand side by side; the old
// bytes are then kept under `kept_copy_name`. Copies and temporaries left over
// are removed in every case.
ReplaceResult ReplaceFiles(FileSystem& files, std::span<const NewFile> new_files);

// ReplaceFiles for one file: kNotRestored never occurs.
ReplaceResult ReplaceFile(FileSystem& files, const NewFile& new_file);

}  // namespace brigades
