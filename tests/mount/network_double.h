// The network as zynmount sees it, described by a test: other machines and
// whether their registry answers (their shares live under the scratch
// HKLM, key "nodes\\<node>"), the network names each server accepts and
// with which status, the connections already in place, the drive letters
// in use and their types, what each disconnection answers, a person in
// front of the message boxes, the runtime's descriptors and a virtual
// clock. Installed in place of the library's replaceable calls.
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

struct NetworkAnswer {
    DWORD status;
    std::string provider_text;  // for 1208
    std::string provider;
};

struct ConnectCall {
    std::string local_name;
    std::string remote_name;
    DWORD type;
    bool has_provider;
    bool has_password;
    bool has_user;
    DWORD flags;
};

struct CancelCall {
    std::string name;
    DWORD flags;
    BOOL force;
};

struct MountBox {
    HWND owner;
    std::string caption;
    std::string text;
    UINT flags;
};

struct Connection {
    std::string local_name;  // empty for a connection without a drive
    std::string remote_name;
};

struct NetworkDouble {
    bool machine_readable;
    std::string machine;
    std::map<std::string, bool> nodes;                        // node -> registry reachable
    std::map<std::string, NetworkAnswer> answers;             // network name, lower case
    std::vector<Connection> connections;                      // in enumeration order
    unsigned enum_batch;                                      // entries per fetch
    DWORD drive_mask;                                         // bit 0 = A:
    std::map<char, UINT> drive_types;                         // beyond the mask's answer
    std::map<std::string, std::deque<DWORD>> cancel_answers;  // default 0

    std::vector<std::string> registry_connects;  // machine names asked, "" for none
    std::vector<ConnectCall> connects;
    std::vector<CancelCall> cancels;
    std::vector<DWORD> sleeps;
    std::vector<MountBox> boxes;
    std::vector<int> closed_descriptors;
    int open_enumerations;
    NetworkAnswer last_extended;
};

extern NetworkDouble network;

// A fresh network: this machine WKS1, drives A: to F: in use, every other
// letter free, no node, no connection, every network name answered 67.
void network_install();

// Letters from 'A': in use (fixed disks) or free.
void network_drive_in_use(char letter, bool in_use);
// Every drive letter in use except those listed.
void network_only_free(const std::string &letters);
void network_accept(const std::string &remote_name, DWORD status,
                    const std::string &provider_text = "", const std::string &provider = "");
