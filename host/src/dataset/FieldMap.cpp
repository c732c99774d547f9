/*
 * FieldMapper hands the object a FieldBinder, and each call of that binder points one member at
 * the dataset's field of the given column name.
 */
#include "host/UiCoreLib.h"

namespace host::uicore {

FieldMapObject::~FieldMapObject() = default;

void FieldBinder::operator()(std::string_view column, TField*& member) { member = &ds_.FieldByName(column); }

void FieldMapper::MapearFields(TnClientDataSet& ds, FieldMapObject& object) {
  FieldBinder binder(ds);
  object.Mapear(binder);
}

}  // namespace host::uicore
