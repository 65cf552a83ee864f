/*
 * Builds the message for a refused code line: the quoted line, a heading, then each opcode's line
 * in table order, all joined by CR LF.
 */
#include "validate/GameSharkCode.h"

#include "store/Format.h"

namespace zam {

std::string opcodeMessage(std::string_view codeLine)
{
    std::string message = "Invalid game shark opcode in '";
    message.append(codeLine).append("'");
    message.append(format::kCrLf).append("Valid opcodes are:");
    for (const Opcode& op : kOpcodes)
        message.append(format::kCrLf).append(op.line);
    return message;
}

} // namespace zam
