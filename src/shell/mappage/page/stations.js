// The gauging stations the map shows: station number, river, location,
// latitude and longitude in decimal degrees. A fuller list replaces this
// array as it stands.
var STATIONS = [
  [9001, "Deveron", "Avochie", 57.61715, -2.702]
];
