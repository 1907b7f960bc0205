-- Code lists of the application database, one row per code, in list order.

-- TBAXTICT: 22 rows
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('401', 'Temporal a tiempo completo, obra o servicio determinado', 'Aldi baterakoa, lanaldi osoa, obra edo zerbitzu jakin baterako');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('402', 'Temporal a tiempo completo, eventual por circunstancias de la producción', 'Aldi baterakoa, lanaldi osoa, ekoizpen-zirkunstantziengatik');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('403', 'Temporal a tiempo completo, de inserción', 'Aldi baterakoa, lanaldi osoa, gizarteratzekoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('408', 'Temporal a tiempo completo, de carácter administrativo', 'Aldi baterakoa, lanaldi osoa, administrazio-izaerakoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('410', 'Temporal a tiempo completo, interinidad', 'Aldi baterakoa, lanaldi osoa, bitartekotasuna');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('418', 'Temporal a tiempo completo, interinidad de carácter administrativo', 'Aldi baterakoa, lanaldi osoa, administrazio-izaerako bitartekotasuna');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('420', 'Temporal a tiempo completo, en prácticas', 'Aldi baterakoa, lanaldi osoa, praktiketakoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('421', 'Temporal a tiempo completo, para la formación', 'Aldi baterakoa, lanaldi osoa, prestakuntzarakoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('430', 'Temporal a tiempo completo, trabajadores con discapacidad', 'Aldi baterakoa, lanaldi osoa, ezgaitasuna duten langileak');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('441', 'Temporal a tiempo completo, de relevo', 'Aldi baterakoa, lanaldi osoa, txandakapenekoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('450', 'Temporal a tiempo completo, bonificado', 'Aldi baterakoa, lanaldi osoa, hobariduna');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('501', 'Temporal a tiempo parcial, obra o servicio determinado', 'Aldi baterakoa, lanaldi partziala, obra edo zerbitzu jakin baterako');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('502', 'Temporal a tiempo parcial, eventual por circunstancias de la producción', 'Aldi baterakoa, lanaldi partziala, ekoizpen-zirkunstantziengatik');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('503', 'Temporal a tiempo parcial, de inserción', 'Aldi baterakoa, lanaldi partziala, gizarteratzekoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('508', 'Temporal a tiempo parcial, de carácter administrativo', 'Aldi baterakoa, lanaldi partziala, administrazio-izaerakoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('510', 'Temporal a tiempo parcial, interinidad', 'Aldi baterakoa, lanaldi partziala, bitartekotasuna');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('518', 'Temporal a tiempo parcial, interinidad de carácter administrativo', 'Aldi baterakoa, lanaldi partziala, administrazio-izaerako bitartekotasuna');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('520', 'Temporal a tiempo parcial, en prácticas', 'Aldi baterakoa, lanaldi partziala, praktiketakoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('530', 'Temporal a tiempo parcial, trabajadores con discapacidad', 'Aldi baterakoa, lanaldi partziala, ezgaitasuna duten langileak');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('540', 'Jubilación parcial', 'Erretiro partziala');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('541', 'Temporal a tiempo parcial, de relevo', 'Aldi baterakoa, lanaldi partziala, txandakapenekoa');
INSERT INTO TBAXTICT (ID_COD, DESCC, DESCE) VALUES ('550', 'Temporal a tiempo parcial, bonificado', 'Aldi baterakoa, lanaldi partziala, hobariduna');

-- TBAXTICI: 18 rows
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('100', 'Indefinido a tiempo completo, ordinario', 'Mugagabea, lanaldi osoa, arrunta');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('109', 'Indefinido a tiempo completo, transformación de temporal, bonificado', 'Mugagabea, lanaldi osoa, aldi baterakotik bihurtua, hobariduna');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('130', 'Indefinido a tiempo completo, trabajadores con discapacidad', 'Mugagabea, lanaldi osoa, ezgaitasuna duten langileak');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('139', 'Indefinido a tiempo completo, discapacidad, transformación de temporal', 'Mugagabea, lanaldi osoa, ezgaitasuna, aldi baterakotik bihurtua');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('150', 'Indefinido a tiempo completo, inicial, bonificado', 'Mugagabea, lanaldi osoa, hasierakoa, hobariduna');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('189', 'Indefinido a tiempo completo, transformación de temporal, no bonificado', 'Mugagabea, lanaldi osoa, aldi baterakotik bihurtua, hobaririk gabe');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('200', 'Indefinido a tiempo parcial, ordinario', 'Mugagabea, lanaldi partziala, arrunta');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('209', 'Indefinido a tiempo parcial, transformación de temporal, bonificado', 'Mugagabea, lanaldi partziala, aldi baterakotik bihurtua, hobariduna');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('230', 'Indefinido a tiempo parcial, trabajadores con discapacidad', 'Mugagabea, lanaldi partziala, ezgaitasuna duten langileak');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('239', 'Indefinido a tiempo parcial, discapacidad, transformación de temporal', 'Mugagabea, lanaldi partziala, ezgaitasuna, aldi baterakotik bihurtua');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('250', 'Indefinido a tiempo parcial, inicial, bonificado', 'Mugagabea, lanaldi partziala, hasierakoa, hobariduna');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('289', 'Indefinido a tiempo parcial, transformación de temporal, no bonificado', 'Mugagabea, lanaldi partziala, aldi baterakotik bihurtua, hobaririk gabe');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('300', 'Indefinido fijo discontinuo, no bonificado', 'Mugagabea, finko ez-jarraitua, hobaririk gabe');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('309', 'Indefinido fijo discontinuo, transformación de temporal, bonificado', 'Mugagabea, finko ez-jarraitua, aldi baterakotik bihurtua, hobariduna');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('330', 'Indefinido fijo discontinuo, trabajadores con discapacidad', 'Mugagabea, finko ez-jarraitua, ezgaitasuna duten langileak');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('339', 'Indefinido fijo discontinuo, discapacidad, transformación de temporal', 'Mugagabea, finko ez-jarraitua, ezgaitasuna, aldi baterakotik bihurtua');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('350', 'Indefinido fijo discontinuo, inicial, bonificado', 'Mugagabea, finko ez-jarraitua, hasierakoa, hobariduna');
INSERT INTO TBAXTICI (ID_COD, DESCC, DESCE) VALUES ('389', 'Indefinido fijo discontinuo, transformación de temporal, no bonificado', 'Mugagabea, finko ez-jarraitua, aldi baterakotik bihurtua, hobaririk gabe');

-- TBAXSECT: 4 rows
INSERT INTO TBAXSECT (ID_COD, DESCC, DESCE) VALUES ('01', 'Agricultura y pesca', 'Nekazaritza eta arrantza');
INSERT INTO TBAXSECT (ID_COD, DESCC, DESCE) VALUES ('02', 'Industria', 'Industria');
INSERT INTO TBAXSECT (ID_COD, DESCC, DESCE) VALUES ('03', 'Construcción', 'Eraikuntza');
INSERT INTO TBAXSECT (ID_COD, DESCC, DESCE) VALUES ('04', 'Servicios', 'Zerbitzuak');

-- TBAXTIAT: 9 rows
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('01', 'Sin estudios', 'Ikasketarik gabe');
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('02', 'Estudios primarios', 'Lehen mailako ikasketak');
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('03', 'Graduado escolar o educación secundaria obligatoria', 'Eskola-graduatua edo derrigorrezko bigarren hezkuntza');
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('04', 'Bachillerato', 'Batxilergoa');
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('05', 'Formación profesional de grado medio', 'Erdi-mailako lanbide-heziketa');
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('06', 'Formación profesional de grado superior', 'Goi-mailako lanbide-heziketa');
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('07', 'Diplomatura universitaria', 'Unibertsitate-diplomatura');
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('08', 'Licenciatura universitaria', 'Unibertsitate-lizentziatura');
INSERT INTO TBAXTIAT (ID_COD, DESCC, DESCE) VALUES ('09', 'Doctorado', 'Doktoretza');

-- TBAXTIAC: 9 rows
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('01', 'Sin estudios', 'Ikasketarik gabe');
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('02', 'Estudios primarios', 'Lehen mailako ikasketak');
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('03', 'Graduado escolar o educación secundaria obligatoria', 'Eskola-graduatua edo derrigorrezko bigarren hezkuntza');
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('04', 'Bachillerato', 'Batxilergoa');
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('05', 'Formación profesional de grado medio', 'Erdi-mailako lanbide-heziketa');
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('06', 'Formación profesional de grado superior', 'Goi-mailako lanbide-heziketa');
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('07', 'Diplomatura universitaria', 'Unibertsitate-diplomatura');
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('08', 'Licenciatura universitaria', 'Unibertsitate-lizentziatura');
INSERT INTO TBAXTIAC (ID_COD, DESCC, DESCE) VALUES ('09', 'Doctorado', 'Doktoretza');

-- TBAXCAPR: 11 rows
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('01', 'Ingenieros y licenciados, personal de alta dirección', 'Ingeniariak eta lizentziadunak, goi-zuzendaritzako langileak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('02', 'Ingenieros técnicos, peritos y ayudantes titulados', 'Ingeniari teknikoak, perituak eta laguntzaile tituludunak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('03', 'Jefes administrativos y de taller', 'Administrazioko eta tailerreko buruak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('04', 'Ayudantes no titulados', 'Titulurik gabeko laguntzaileak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('05', 'Oficiales administrativos', 'Administrazioko ofizialak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('06', 'Subalternos', 'Menpekoak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('07', 'Auxiliares administrativos', 'Administrazio-laguntzaileak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('08', 'Oficiales de primera y segunda', 'Lehen eta bigarren mailako ofizialak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('09', 'Oficiales de tercera y especialistas', 'Hirugarren mailako ofizialak eta espezialistak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('10', 'Peones', 'Peoiak');
INSERT INTO TBAXCAPR (ID_COD, DESCC, DESCE) VALUES ('11', 'Trabajadores menores de dieciocho años', 'Hemezortzi urtetik beherako langileak');

