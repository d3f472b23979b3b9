#pragma once

#include "project/PeakFlowsManifest.h"
#include "text/ExtString.h"
#include "series/VersionNumber.h"
#include "stations/FilePaths.h"

// One peak-flow dataset: a folder holding station files and a "manifest.xml"
// that names the dataset, gives its version and release date and lists the
// files with their MD5 checksums.
//
// A value type: the registry, the project document and the dialogs each hold
// copies. The verified flag belongs to the copy it was set on and is never
// stored. Nothing here shows a message or throws: failures are appended to the
// problem list and reported by the result.
class CPeakFlowsDataset
{
public:
    CPeakFlowsDataset();

    void SetFolder(const CExtString& folder) { m_folder = folder; }
    CExtString GetFolder() const { return m_folder; }

    // Reads "manifest.xml" of the folder into the manifest, the name and the
    // version text. Empties the station entries first; messages are appended
    // to the problem list, which is not emptied. On a failure one message is
    // appended and false returned; what was read before it stays.
    bool ReadManifest();

    // Checks every file of the manifest against its checksum, station by
    // station in ascending number. Empties the problem list first and records
    // every failure; true, and the dataset verified, when all files pass.
    bool Verify();

    // "Unable to load Peak Flow Dataset" and the first five problems, one per
    // line ("\r\n"), then "\r\n..." when there are more.
    CExtString FormatLoadErrors() const;

    CExtString GetName() const { return m_name; }
    // The manifest's version as written.
    CExtString GetVersionText() const { return m_versionText; }
    CExtString GetReleaseDate() const { return m_manifest.GetReleaseDate(); }

    bool IsDefault() const { return m_default; }
    void SetDefault(bool isDefault) { m_default = isDefault; }
    bool IsVerified() const { return m_verified; }

    CExtStringArray GetProblems() const { return m_problems; }

    CPeakFlowsManifest& GetManifest() { return m_manifest; }
    const CPeakFlowsManifest& GetManifest() const { return m_manifest; }

    // True when the manifest's version differs in any of its four numbers
    // from 13.0.4.0, the one release that keeps the 2008 estimation method.
    bool IsVersionMismatch() const;

private:
    bool m_default = false;
    bool m_verified = false;
    CExtString m_name;
    CExtString m_versionText;
    CExtString m_folder;
    CPeakFlowsManifest m_manifest;
    CExtStringArray m_problems;
    VersionNumber m_referenceVersion;
};
