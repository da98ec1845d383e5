#pragma once

// The step that gives a company the cash boxes and job types that documents, options and prints
// look names up in, the incomes and expenses with the columns their window writes, and the work
// of every payment, which the figures of a work count by.

namespace tarnex {

void registra_pasos_tesoreria();

}  // namespace tarnex
