#!/usr/bin/env python3
"""Writes the plug-in interface of the program from one table, gen/plugin_exports.tsv:
  - the prototypes block of include/plugin_host/plugin_abi.h (between its <exports> markers);
  - src/exports/plugin_exports.cpp: the exported entry points and the dispatcher of sent calls;
  - src/exports/plugin_api.h: the entry points as the program's own code calls them;
  - include/plugin_host/plugin_methods.inc: the methods of plugin::Plugin that the entry points call;
  - src/plugin_pending_methods.cpp: the zero answers of methods not written yet;
  - src/exports/plugin_exports.map: the linker version script (one version node, the names);
  - tests/plugin_exports_null_handle_test.cpp: every export with a null, forged, stale and
    switched-off handle, on the main thread and from another one.

Run from anywhere: python3 plugin_host/gen/gen_plugin_exports.py [--check]
With --check nothing is written: the exit status says whether the outputs are up to date."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOM = os.path.dirname(HERE)
TABLE = os.path.join(HERE, "plugin_exports.tsv")
ABI = os.path.join(ROOM, "include", "plugin_host", "plugin_abi.h")
EXPORTS = os.path.join(ROOM, "src", "exports", "plugin_exports.cpp")
API = os.path.join(ROOM, "src", "exports", "plugin_api.h")
MAP = os.path.join(ROOM, "src", "exports", "plugin_exports.map")
METHODS = os.path.join(ROOM, "include", "plugin_host", "plugin_methods.inc")
PENDING = os.path.join(ROOM, "src", "plugin_pending_methods.cpp")
NULL_TEST = os.path.join(ROOM, "tests", "plugin_exports_null_handle_test.cpp")

VERSION_NODE = "CORVANE_PLUGIN_5.16"
STAMP = "generated from plugin_host/gen/plugin_exports.tsv by gen_plugin_exports.py; do not edit"
ARG_KINDS = {"id", "u64", "int", "uint", "bool", "color", "address", "wtext", "atext", "callback"}
RESULT_KINDS = {"id", "int", "count", "color", "wtext", "address", "flag", "double"}
THREADS = {"sent", "main", "calling", "none"}


class Export:
    def __init__(self, cells, line_no):
        index, name, args, result, thread, family, built = cells
        self.name = name
        self.send_index = None if index == "-" else int(index.rstrip("*"))
        self.dispatch_only = index.endswith("*")
        self.args = []
        if args != "-":
            for arg in args.split(";"):
                kind, ctype, arg_name = arg.split(":")
                if kind not in ARG_KINDS:
                    sys.exit(f"{TABLE}:{line_no}: unknown argument kind {kind}")
                self.args.append((kind, ctype, arg_name))
        if len(self.args) > 3:
            sys.exit(f"{TABLE}:{line_no}: {name} has more than three arguments")
        if result == "-":
            self.result_kind, self.result_type = None, "void"
        else:
            self.result_kind, self.result_type = result.split(":")
            if self.result_kind not in RESULT_KINDS:
                sys.exit(f"{TABLE}:{line_no}: unknown result kind {self.result_kind}")
        if thread not in THREADS:
            sys.exit(f"{TABLE}:{line_no}: unknown thread class {thread}")
        self.thread = thread
        self.family = family
        self.built = built == "yes"

    def params(self, named=True):
        return ", ".join(f"{t} {n}" if named else t for _, t, n in self.args)

    def zero(self):
        if self.result_kind is None:
            return ""
        if self.result_type == "bool":
            return "false"
        if self.result_type == "double":
            return "0.0"
        if self.result_type.endswith("*"):
            return "nullptr"
        return "0"

    def ret_zero(self):
        return "return;" if self.result_kind is None else f"return {self.zero()};"

    def has_method(self):
        return self.thread in ("sent", "main")


def read_table():
    exports = []
    with open(TABLE, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#") or line.startswith("index\t"):
                continue
            cells = line.split("\t")
            if len(cells) != 7:
                sys.exit(f"{TABLE}:{line_no}: 7 columns expected, {len(cells)} found")
            exports.append(Export(cells, line_no))
    names = [e.name for e in exports]
    if len(set(names)) != len(names):
        sys.exit(f"{TABLE}: a name appears twice")
    indices = sorted(e.send_index for e in exports if e.send_index is not None)
    if indices != list(range(len(indices))):
        sys.exit(f"{TABLE}: the call indices are not 0..n-1 without gaps")
    return exports


def to_slot(kind, expr):
    if kind in ("id", "u64"):
        return f"uint64_t({expr})"
    if kind == "int":
        return f"uint64_t(int64_t({expr}))"
    if kind in ("uint", "color"):
        return f"uint64_t(uint32_t({expr}))"
    if kind == "bool":
        return f"uint64_t({expr} ? 1 : 0)"
    return f"uint64_t(reinterpret_cast<uintptr_t>({expr}))"


def from_slot(kind, ctype, expr):
    if kind in ("id", "u64"):
        return expr
    if kind == "int":
        return f"int32_t(uint32_t({expr}))"
    if kind in ("uint", "color"):
        return f"uint32_t({expr})"
    if kind == "bool":
        return f"({expr} != 0)"
    # Addresses keep all 64 bits: the slot is as wide as a pointer here.
    return f"reinterpret_cast<{ctype}>(uintptr_t({expr}))"


def result_to_slot(e, expr):
    k = e.result_kind
    if k == "id":
        return f"uint64_t({expr})"
    if k in ("int", "count"):
        return f"uint64_t(int64_t({expr}))"
    if k == "color":
        return f"uint64_t(uint32_t({expr}))"
    if k in ("wtext", "address"):
        return f"uint64_t(reinterpret_cast<uintptr_t>({expr}))"
    if k == "flag":
        return f"uint64_t({expr} ? 1 : 0)"
    if k == "double":
        return f"std::bit_cast<uint64_t>(double({expr}))"
    raise ValueError(k)


def result_from_slot(e, expr):
    k = e.result_kind
    if k == "id":
        return expr
    if k in ("int", "count"):
        return f"int32_t(uint32_t({expr}))"
    if k == "color":
        return f"uint32_t({expr})"
    if k in ("wtext", "address"):
        return f"reinterpret_cast<{e.result_type}>(uintptr_t({expr}))"
    if k == "flag":
        return "(" + expr + " != 0)" if e.result_type == "bool" else f"int32_t({expr} != 0 ? 1 : 0)"
    if k == "double":
        return f"std::bit_cast<double>({expr})"
    raise ValueError(k)


def prototypes(exports):
    out = ["/* Pointer types, for binding by name with dlsym. */"]
    for e in exports:
        params = ", ".join(["PluginHandle"] + [t for _, t, _ in e.args])
        out.append(f"typedef {e.result_type}(PLUGIN_CALL* PluginFn_{e.name})({params});")
    out.append("")
    out.append("/* A C++ unit that includes <sys/select.h> (glibc's <cstdlib> does) cannot also declare")
    out.append(" * select: define PLUGIN_ABI_NO_PROTOTYPES there and bind the functions by name. */")
    out.append("#ifndef PLUGIN_ABI_NO_PROTOTYPES")
    for e in exports:
        params = ", ".join(["PluginHandle plugin"] + [f"{t} {n}" for _, t, n in e.args])
        note = {"main": "  /* main thread only */", "none": "  /* no effect */",
                "calling": "  /* runs on the calling thread */"}.get(e.thread, "")
        out.append(f"{e.result_type} PLUGIN_CALL {e.name}({params});{note}")
    out.append("#endif")
    return out


def write_abi(exports, text):
    begin = text.index("/* <exports>")
    begin = text.index("\n", begin) + 1
    end = text.index("/* </exports> */")
    return text[:begin] + "\n".join(prototypes(exports)) + "\n" + text[end:]


def gen_exports(exports):
    o = [f"// {STAMP}",
         "// The program's exported functions: each resolves the caller's handle on the main thread",
         "// and runs the plug-in object's method of the same name; other threads send the call there.",
         "#include <bit>",
         "#include <cstdint>",
         "",
         '#include "exports/export_support.h"',
         '#include "exports/plugin_api.h"',
         '#include "plugin_host/plugin.h"',
         "",
         "namespace plugin::api {",
         "",
         "using namespace plugin::exports;",
         ""]
    for e in exports:
        params = ", ".join(["PluginHandle plugin"] + [f"{t} {n}" for _, t, n in e.args])
        call_args = ", ".join(n for _, _, n in e.args)
        o.append(f"{e.result_type} {e.name}({params}) {{")
        if e.thread == "none":
            for _, _, n in e.args:
                o.append(f"  (void){n};")
            o.append("  (void)plugin;")
            o.append("}")
            o.append("")
            continue
        if e.thread == "calling":
            ret = "" if e.result_kind is None else "return "
            o.append(f"  {ret}on_calling_thread_{e.name}({', '.join(['plugin'] + [n for _, _, n in e.args])});")
            o.append("}")
            o.append("")
            continue
        o.append("  try {")
        if e.thread == "sent":
            slots = [to_slot(k, n) for k, _, n in e.args] + ["0"] * (3 - len(e.args))
            o.append("    if (!on_main_thread()) {")
            send = f"send(plugin, {e.send_index}, {', '.join(slots)})"
            if e.result_kind is None:
                o.append(f"      {send};")
                o.append("      return;")
            else:
                o.append(f"      const uint64_t result = {send};")
                o.append(f"      return {result_from_slot(e, 'result')};")
            o.append("    }")
        else:
            o.append(f"    if (!on_main_thread()) {e.ret_zero()}")
        o.append("    plugin::Plugin* object = resolve(plugin);")
        o.append(f"    if (object == nullptr) {e.ret_zero()}")
        ret = "" if e.result_kind is None else "return "
        o.append(f"    {ret}object->{e.name}({call_args});")
        o.append("  } catch (...) {")
        o.append(f'    export_failed(plugin, "{e.name}");')
        o.append("  }")
        if e.result_kind is not None:
            o.append(f"  return {e.zero()};")
        o.append("}")
        o.append("")
    o.append("}  // namespace plugin::api")
    o.append("")
    o.append("namespace plugin::exports {")
    o.append("")
    o.append("using namespace plugin::api;")
    o.append("")
    o.append("// Runs a sent call on the main thread through the export itself, which then takes its")
    o.append("// direct path: a null or stale handle still gives the zero answer.")
    o.append("void dispatch(PluginCallRecord& record) {")
    o.append("  const auto handle = reinterpret_cast<PluginHandle>(uintptr_t(record.handle));")
    o.append("  switch (record.call_index) {")
    for e in sorted((e for e in exports if e.send_index is not None), key=lambda e: e.send_index):
        args = ", ".join(["handle"] + [from_slot(k, t, f"record.param{i + 1}")
                                       for i, (k, t, _) in enumerate(e.args)])
        call = f"{e.name}({args})"
        o.append(f"    case {e.send_index}:")
        if e.result_kind is None:
            o.append(f"      {call};")
        else:
            o.append(f"      record.result = {result_to_slot(e, call)};")
        o.append("      break;")
    o.append("    default:")
    o.append("      break;")
    o.append("  }")
    o.append("}")
    o.append("")
    last = max(e.send_index for e in exports if e.send_index is not None)
    o.append(f"const uint32_t last_call_index = {last};")
    o.append("")
    o.append("}  // namespace plugin::exports")
    return "\n".join(o) + "\n"


def gen_api(exports):
    o = [f"// {STAMP}",
         "// The exported functions as the program's own code (dispatcher, tests, benchmarks) calls them.",
         "// They live in a namespace under their plain symbol names, since select would clash with the",
         "// C library's declaration in any unit that sees both.",
         "#pragma once",
         '#include "plugin_host/plugin_types.h"',
         "",
         "namespace plugin::api {",
         ""]
    for e in exports:
        params = ", ".join(["PluginHandle plugin"] + [f"{t} {n}" for _, t, n in e.args])
        o.append(f'__attribute__((visibility("default"))) {e.result_type} {e.name}({params}) __asm__("{e.name}");')
    o.append("")
    o.append("}  // namespace plugin::api")
    return "\n".join(o) + "\n"


def gen_methods(exports):
    o = [f"// {STAMP}",
         "// Included inside class plugin::Plugin: the method behind each export."]
    family = None
    for e in exports:
        if not e.has_method():
            continue
        if e.family != family:
            family = e.family
            o.append(f"// {family}")
        o.append(f"{e.result_type} {e.name}({e.params()});")
    return "\n".join(o) + "\n"


def gen_pending(exports):
    o = [f"// {STAMP}",
         "// Methods whose family is not written yet answer the zero of their result.",
         '#include "plugin_host/plugin.h"',
         "",
         "namespace plugin {",
         ""]
    for e in exports:
        if not e.has_method() or e.built:
            continue
        o.append(f"{e.result_type} Plugin::{e.name}({e.params(named=False)}) {{ {e.ret_zero()} }}".replace("{ return; }", "{}"))
    o.append("")
    o.append("}  // namespace plugin")
    return "\n".join(o) + "\n"


def gen_map(exports):
    o = [f"/* {STAMP} */", f"{VERSION_NODE} {{", "  global:"]
    o += [f"    {e.name};" for e in exports]
    o += ["  local:", "    *;", "};"]
    return "\n".join(o) + "\n"


def test_arg(kind, ctype):
    if kind in ("id", "u64"):
        return "forged_id"
    if kind in ("int", "uint", "color"):
        return "1"
    if kind == "bool":
        return "true"
    if kind == "wtext":
        return "u\"x\""
    if kind == "atext":
        return "\"x\""
    if kind == "callback":
        return f"reinterpret_cast<{ctype}>(&record_call)"
    return f"reinterpret_cast<{ctype}>(scratch)"


def gen_null_test(exports):
    o = [f"// {STAMP}",
         "// Every export with a handle that names no live plug-in answers its zero and writes nothing.",
         "#include <cstring>",
         "",
         '#include "exports/plugin_api.h"',
         '#include "null_handle_fixture.h"',
         "",
         "namespace plugin::null_handle_test {",
         "",
         "using namespace plugin::api;",
         "",
         "// Calls every export with `plugin`; each non-zero answer is added to `failures`.",
         "void call_every_export(PluginHandle plugin, unsigned char* scratch, std::vector<std::string>& failures) {",
         "  const ObjectId forged_id = 0x0123456789ABCDEFull;"]
    for e in exports:
        if e.thread == "calling" and e.name == "debug_test":
            continue  # answers without a handle by design
        args = ", ".join(["plugin"] + [test_arg(k, t) for k, t, _ in e.args])
        call = f"{e.name}({args})"
        if e.result_kind is None:
            o.append(f"  {call};")
        elif e.result_type == "double":
            o.append(f'  if ({call} != 0.0) failures.push_back("{e.name}");')
        elif e.result_type.endswith("*"):
            o.append(f'  if ({call} != nullptr) failures.push_back("{e.name}");')
        else:
            o.append(f'  if ({call} != {e.zero()}) failures.push_back("{e.name}");')
    o += ["}",
          "",
          "}  // namespace plugin::null_handle_test",
          "",
          "TEST_F(NullHandleTest, EveryExportAnswersZeroForHandlesThatNameNoPlugin) {",
          "  for (plugin::PluginHandle plugin : refused_handles()) {",
          "    run_on_main_and_worker([&](unsigned char* scratch, std::vector<std::string>& failures) {",
          "      plugin::null_handle_test::call_every_export(plugin, scratch, failures);",
          "    });",
          "  }",
          "}"]
    return "\n".join(o) + "\n"


def main():
    exports = read_table()
    with open(ABI, encoding="utf-8") as f:
        abi_now = f.read()
    outputs = {
        ABI: write_abi(exports, abi_now),
        EXPORTS: gen_exports(exports),
        API: gen_api(exports),
        METHODS: gen_methods(exports),
        PENDING: gen_pending(exports),
        MAP: gen_map(exports),
        NULL_TEST: gen_null_test(exports),
    }
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text in outputs.items():
        try:
            with open(path, encoding="utf-8") as f:
                now = f.read()
        except FileNotFoundError:
            now = None
        if now != text:
            stale.append(path)
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if check and stale:
        for path in stale:
            print(f"out of date: {os.path.relpath(path, ROOM)} (run gen/gen_plugin_exports.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
